// alu_test.v - self-checking testbench of the arithmetic-logic unit.
//
// The testbench sends the 1000 instructions of its stimulus table to the unit
// one at a time and captures the unit's answer to each: a header word, marked
// by resp_valid, and one clock cycle later a payload word. After the last
// instruction it compares every answer with its entry in the expected-response
// table, prints a line per instruction and the passing rate, and ends the run.
//
// An instruction goes out as a burst on the instruction bus, one word per
// clock cycle: the header with instr_start high, then payload_len payload
// words (header bits 5..0), instr_valid high throughout. The unit has no
// ready line: clock events alone pace the burst.
//
// Timing: the clock rises at 10 ns and every 20 ns after that. The active-low
// reset falls at the 9th rising edge and rises at the 10th; the test starts at
// the 20th. Every event control waits for the next rising edge of clk, except
// the monitor loop's wait for the driver to finish with an instruction.
//
// A response that does not come within 2000 samples of resp_valid (one per
// clock cycle) ends the run with a timeout message and the instruction's
// re-run text.
//
// The report on standard output, one line each: for every instruction a
// "Mismatch expected ..., received ..." line per word that differs, then
// "[TEST PASSED] Instruction N was checked correctly" or "[TEST FAILED]
// Check failed for instruction N Rerun with:" followed by the instruction's
// re-run text,
//   failed_test_header = {16'h<header>};
//   failed_test_payload = { 0  ,16'h<word 0> ,16'h<word 1> ...};
// and last "Passing rate: N/1000".
`timescale 1ns / 1ps

module alu_test;

// Clock, reset and the instruction bus as the testbench drives it.
reg clk;
reg rst_n;
reg [15:0] instr_data;
reg instr_valid;
reg instr_start;

// The nets that feed the unit, and its response lines.
wire [15:0] dut_instr_data;
wire dut_instr_valid;
wire dut_instr_start;
wire resp_valid;
wire [15:0] resp_data;

// Stimulus table: header (opcode in bits 11..8, payload_len in bits 5..0)
// and 64 payload words, word k in bits 16k+15..16k, word 0 sent first.
reg [15:0] instr_header [0:999];
reg [1023:0] instr_payload [0:999];

// Expected responses, and the responses received from the unit.
reg [15:0] exp_header [0:999];
reg [15:0] exp_payload [0:999];
reg [15:0] recv_header [0:999];
reg [15:0] recv_payload [0:999];

// Hand-off between the driver loop and the monitor loop: the number of the
// instruction in hand, its in-flight mark (set by the driver loop when it
// takes the instruction up) and its done mark (set when the burst is out).
// The monitor loop clears both marks to let the next instruction go.
integer instr_index = 0;
reg instr_driven = 0;
reg instr_in_flight;
reg test_started;

// Re-run switch: with rerun_mode at 1 only instruction rerun_index is sent
// and checked.
reg rerun_mode;
reg [31:0] rerun_index;

// Checks.
integer passed_count = 0;
reg check_error;

// Response capture.
integer timeout_count;

// Driving: the payload word count of the instruction on the bus.
reg [5:0] payload_len_reg;

// Re-run text: the payload line, right-aligned, room for 1000 characters.
reg [7999:0] payload_text;

// Loop indices shared by the clearing loop and the tasks.
integer i;
integer j;

// The unit under test.
alu_unit dut (
    .clk(clk),
    .rst_n(rst_n),
    .instr_data(dut_instr_data),
    .instr_valid(dut_instr_valid),
    .instr_start(dut_instr_start),
    .resp_valid(resp_valid),
    .resp_data(resp_data)
);

// The expected-response table and the stimulus table, each filled at time 0
// by an initial block of its own.
`include "expected.out"
`include "instructions.out"






// The received-response tables start cleared: an instruction that times out
// keeps 0 there.
initial begin
    for (i = 0; i < 1000; i = i + 1)
    begin
        recv_header[i] = 0;
        recv_payload[i] = 0;
    end
end

task drive_instruction;
    input integer index;
    begin
        payload_len_reg = instr_header[index][5:0];
        // The header first, marked by instr_start; then the payload words,
        // one per clock cycle, word 0 first.
        instr_valid = 1;
        instr_start = 1;
        instr_data = instr_header[index];

        @(posedge clk);

        instr_start = 0;
        for (j = 0; j < payload_len_reg; j = j + 1)
        begin
            instr_data = instr_payload[index][(j + 1) * 16 - 1 -: 16];
            @(posedge clk);
        end

        instr_data = 0;
        instr_valid = 0;
    end
endtask
task monitor_instruction;
    input integer index;
    begin
        timeout_count = 2000;
        while (resp_valid == 0)
        begin
            timeout_count = timeout_count - 1;
            if (timeout_count == 0)
            begin
                $display("[TIMEOUT]Test %0d timedout after 2000cc", index);
                print_failed_test(index);
                $finish(1);
            end
            @(posedge clk);
        end
        // The response header, then its payload word one clock cycle later.
        recv_header[index] = resp_data;

        @(posedge clk);
        recv_payload[index] = resp_data;
    end
endtask

task end_of_test_checks;
    input [31:0] unused;
    begin
        for (i = 0; i < 1000; i = i + 1)
        begin
            if (rerun_mode)
                i = rerun_index;
            check_error = 0;
            if (recv_header[i] !== exp_header[i]) begin
                $display("Mismatch expected header 0x%0x, received header 0x%0x", exp_header[i], recv_header[i]);
                check_error = 1;
            end
            if (recv_payload[i] !== exp_payload[i]) begin
                $display("Mismatch expected payload 0x%0x, received payload 0x%0x", exp_payload[i], recv_payload[i]);
                check_error = 1;
            end
            if (check_error == 0) begin
                $display("[TEST PASSED] Instruction %0d was checked correctly", i);
                passed_count = passed_count + 1;
            end
            else
            begin
                $display("[TEST FAILED] Check failed for instruction %0d Rerun with:", i);
                $display("failed_test_header = {16'h%0x};", instr_header[i]);
                // The payload words as a list, word 0 first.
                payload_text = "failed_test_payload = { 0 ";
                for (j = 0; j < instr_header[i][5:0]; j = j + 1)
                    $sformat(payload_text, "%0s ,16'h%0x", payload_text, instr_payload[i][(j + 1) * 16 - 1 -: 16]);
                payload_text = {payload_text, "};"};
                $display("%0s", payload_text);
            end

            if (rerun_mode)
                i = 1000;
        end
        $display("Passing rate: %0d/1000", passed_count);
    end
endtask
task print_failed_test;
    input integer index;
    begin
        $display("failed_test_header = {16'h%0x};", instr_header[index]);
        // The payload words as a list, word 0 first.
        payload_text = "failed_test_payload = { 0 ";
        for (j = 0; j < instr_header[index][5:0]; j = j + 1)
            $sformat(payload_text, "%0s ,16'h%0x", payload_text, instr_payload[index][(j + 1) * 16 - 1 -: 16]);
        payload_text = {payload_text, "};"};
        $display("%0s", payload_text);
    end
endtask


// Reset-and-start sequence. At time 0 the reset is released and the bus is
// idle; the clock has not risen yet. The sequence then counts rising edges of
// clk:
//
//   edges  1 to  8   rst_n = 1
//   edge   9         rst_n = 0, for one clock cycle
//   edge  10         rst_n = 1, the unit comes out of reset
//   edge  20         test_started = 1
//
// The driver and monitor loops act only once test_started is 1, so the first
// instruction goes out at the 20th or 21st rising edge, depending on the order
// in which the processes woken by that edge run.



initial begin
    rst_n = 1;
    clk = 0;
    instr_data = 0;
    instr_valid = 0;
    instr_start = 0;

    repeat (9)
        @(posedge clk);
    rst_n = 0;

    repeat (1)
        @(posedge clk);

    rst_n = 1;

    repeat (10)
        @(posedge clk);

    rerun_mode = 0;
    // To re-run one instruction: set rerun_mode to 1 here and rerun_index to
    // the instruction's number.



    test_started = 1;
end

// Driver loop: takes instruction instr_index up when the driver is idle.

always @(posedge clk)
begin
    if (rerun_mode)
        instr_index = rerun_index;
    if (test_started == 1 && instr_driven == 0)
    begin
        instr_in_flight = 1;
        @(posedge clk);
        drive_instruction(instr_index);
        instr_driven = 1;
    end
end

// Monitor loop: captures the response to the instruction in flight, then
// moves on to the next instruction; after the last one it checks them all.
always @(posedge clk)
begin
    if (test_started == 1 && instr_in_flight == 1)
    begin
        monitor_instruction(instr_index);

        if (instr_driven == 0)
            @(posedge instr_driven);

        @(posedge clk);
        if (instr_index < 1000 - 1) begin
            if (!rerun_mode)
                instr_index = instr_index + 1;
            else
            begin
                end_of_test_checks(0);
                $finish(1);
            end
            instr_driven = 0;
            instr_in_flight = 0;
        end
        else
        begin
            end_of_test_checks(0);
            $finish(1);
        end
    end
end

// Clock: period 20 ns, first rising edge at 10 ns.
always #10 clk = ~clk;

// The instruction bus as the unit sees it.

assign dut_instr_data = instr_data;
assign dut_instr_valid = instr_valid;
assign dut_instr_start = instr_start;

endmodule

// global_signals.v - the design's global signals, a second top-level module
// beside the testbench.
//
// While a device starts up its flip-flops are held in reset and its outputs in
// high impedance: global_reset and global_tristate are 1 for the first 100 ns.
// startup_pulse marks time 0 with a pulse of zero length. config_done passes
// on the configuration-done mark of config_done_source, which nothing drives.
// Nothing in the design under test reads any of them.
`timescale 1 ps / 1 ps

module global_signals;

wire global_reset;
wire global_tristate;
wire startup_pulse;
wire config_done_source;
wire config_done = config_done_source;

reg global_reset_r;
reg global_tristate_r;
reg startup_pulse_r;

assign global_reset = global_reset_r;
assign global_tristate = global_tristate_r;
assign startup_pulse = startup_pulse_r;

initial begin
    global_reset_r = 1;
    global_tristate_r = 1;
    #100000;
    global_reset_r = 0;
    global_tristate_r = 0;
end

initial begin
    startup_pulse_r = 1;
    #0;
    startup_pulse_r = 0;
end

endmodule

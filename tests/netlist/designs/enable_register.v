// Registers of four bits that take d at the rising edge of clk while en is
// 1, the second reset to 0 while rst_n is 0: flip-flops whose D is a
// multiplexer of their own Q and d, and one more of 0 and that one.
module enable_register (
    input  wire       clk,
    input  wire       rst_n,
    input  wire       en,
    input  wire [3:0] d,
    output reg  [3:0] q,
    output reg  [3:0] q_reset
);
    always @(posedge clk)
        if (en)
            q <= d;

    always @(posedge clk)
        if (!rst_n)
            q_reset <= 4'd0;
        else if (en)
            q_reset <= d;
endmodule

// A register of four bits that takes d at the rising edge of clk while en
// is 1: a flip-flop whose D is a multiplexer of its own Q and d.
module enable_register (
    input  wire       clk,
    input  wire       en,
    input  wire [3:0] d,
    output reg  [3:0] q
);
    always @(posedge clk)
        if (en)
            q <= d;
endmodule

// Two words of 40 bits, more than one pair each, written at the rising edge
// of clk, the whole word or its top byte, and read at once.
module wide_memory (
    input  wire        clk,
    input  wire        we,
    input  wire        we_top,
    input  wire        waddr,
    input  wire [39:0] wdata,
    input  wire        raddr,
    output wire [39:0] rdata
);
    reg [39:0] words [0:1];

    always @(posedge clk) begin
        if (we)
            words[waddr] <= wdata;
        if (we_top)
            words[waddr][39:32] <= wdata[39:32];
    end

    assign rdata = words[raddr];
endmodule

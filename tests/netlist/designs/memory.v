// Three words of four bits with a start value, written at the rising edge of
// clk, the whole word or its low half, and read at once.
module memory (
    input  wire       clk,
    input  wire       we,
    input  wire       we_low,
    input  wire [1:0] waddr,
    input  wire [3:0] wdata,
    input  wire [1:0] raddr,
    output wire [3:0] rdata
);
    reg [3:0] words [0:2];

    initial words[1] = 4'hA;

    always @(posedge clk) begin
        if (we)
            words[waddr] <= wdata;
        if (we_low)
            words[waddr][1:0] <= wdata[1:0];
    end

    assign rdata = words[raddr];
endmodule

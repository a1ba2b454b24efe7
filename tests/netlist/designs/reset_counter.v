// A counter on the rising edge of clk with an asynchronous active-low reset
// to 9.
module reset_counter (
    input  wire       clk,
    input  wire       rst_n,
    output reg  [3:0] count
);
    always @(posedge clk or negedge rst_n) begin
        if (!rst_n)
            count <= 4'd9;
        else
            count <= count + 4'd1;
    end
endmodule

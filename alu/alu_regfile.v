// alu_regfile - the arithmetic-logic unit's read-only register file.
//
// It holds 192 bytes in three address windows of an 8-bit address space:
//
//   0x00-0x0F  bank_low   index = address
//   0x10-0x2F  unmapped
//   0x30-0x7F  bank_mid   index = address - 'h30
//   0x80-0x9F  unmapped
//   0xA0-0xFF  bank_high  index = address - 'hA0
//
// A read: the unit presents an address on in_addr with in_valid high. The
// read machine captures it at one rising edge of clk, confirms at the next
// two edges that the same address is still presented and valid, and then
// answers for one clock period: rdata_valid_n low, rdata the byte and status
// status_ok, or rdata 0 and status status_unmapped for an address outside
// the windows. A failed confirmation starts the capture again. A request
// that stays valid is answered once every four clock periods:
//
//   edge E1  in_valid 1, address A   st_capture  -> st_confirm1, A captured
//   edge E2  in_valid 1, address A   st_confirm1 -> st_confirm2
//   edge E3  in_valid 1, address A   st_confirm2 -> st_respond, answer from E3
//   edge E4                          st_respond  -> st_capture, answer to E4
//
// rst_n is active low and sampled at the rising edge of clk.

module alu_regfile (
    input  wire       clk,
    input  wire       rst_n,
    input  wire       in_valid,
    input  wire [7:0] in_addr,
    output wire [7:0] rdata,
    output wire       rdata_valid_n,
    output wire [1:0] status
);

    // Read machine states.
    localparam integer st_reset    = 0;
    localparam integer st_capture  = 1;
    localparam integer st_confirm1 = 2;
    localparam integer st_confirm2 = 2 + 1;
    localparam integer st_respond  = 4;

    // Answer status.
    localparam [1:0] status_ok       = 2'd0;
    localparam [1:0] status_unmapped = 2'd3;

    reg [7:0] bank_low  [0:15];
    reg [7:0] bank_mid  [0:79];
    reg [7:0] bank_high [0:95];

    integer   state;
    integer   next_state;
    reg [7:0] addr_reg;     // captured address
    reg [7:0] offset_reg;   // captured address minus the base of its window
    reg [7:0] rdata_reg;
    reg       valid_n_reg;
    reg [1:0] status_reg;

    // The bank contents: each byte is written once, at time 0, and never
    // again.

    initial begin

        // ------------------------------------------------------------
        // bank_low: 16 bytes, addresses 0x00-0x0F
        // bank_low[i] holds address i
        // ------------------------------------------------------------
        bank_low[0] = 8'h67;
        bank_low[1] = 8'hC6;
        bank_low[2] = 8'h69;
        bank_low[3] = 8'h73;
        bank_low[4] = 8'h51;
        bank_low[5] = 8'hFF;
        bank_low[6] = 8'h4A;
        bank_low[7] = 8'hEC;
        bank_low[8] = 8'h29;
        bank_low[9] = 8'hCD;
        bank_low[10] = 8'hBA;
        bank_low[11] = 8'hAB;
        bank_low[12] = 8'hF2;
        bank_low[13] = 8'hFB;
        bank_low[14] = 8'hE3;
        bank_low[15] = 8'h46;

        // ------------------------------------------------------------
        // bank_mid: 80 bytes, addresses 0x30-0x7F
        // bank_mid[i] holds address 'h30 + i
        // ------------------------------------------------------------
        bank_mid[0] = 8'h7C;
        bank_mid[1] = 8'hC2;
        bank_mid[2] = 8'h54;
        bank_mid[3] = 8'hF8;
        bank_mid[4] = 8'h1B;
        bank_mid[5] = 8'hE8;
        bank_mid[6] = 8'hE7;
        bank_mid[7] = 8'h8D;
        bank_mid[8] = 8'h76;
        bank_mid[9] = 8'h5A;
        bank_mid[10] = 8'h2E;
        bank_mid[11] = 8'h63;
        bank_mid[12] = 8'h33;
        bank_mid[13] = 8'h9F;
        bank_mid[14] = 8'hC9;
        bank_mid[15] = 8'h9A;
        bank_mid[16] = 8'h66;
        bank_mid[17] = 8'h32;
        bank_mid[18] = 8'h0D;
        bank_mid[19] = 8'hB7;
        bank_mid[20] = 8'h31;
        bank_mid[21] = 8'h58;
        bank_mid[22] = 8'hA3;
        bank_mid[23] = 8'h5A;
        bank_mid[24] = 8'h25;
        bank_mid[25] = 8'h5D;
        bank_mid[26] = 8'h05;
        bank_mid[27] = 8'h17;
        bank_mid[28] = 8'h58;
        bank_mid[29] = 8'hE9;
        bank_mid[30] = 8'h5E;
        bank_mid[31] = 8'hD4;
        bank_mid[32] = 8'hAB;
        bank_mid[33] = 8'hB2;
        bank_mid[34] = 8'hCD;
        bank_mid[35] = 8'hC6;
        bank_mid[36] = 8'h9B;
        bank_mid[37] = 8'hB4;
        bank_mid[38] = 8'h54;
        bank_mid[39] = 8'h11;
        bank_mid[40] = 8'h0E;
        bank_mid[41] = 8'h82;
        bank_mid[42] = 8'h74;
        bank_mid[43] = 8'h41;
        bank_mid[44] = 8'h21;
        bank_mid[45] = 8'h3D;
        bank_mid[46] = 8'hDC;
        bank_mid[47] = 8'h87;
        bank_mid[48] = 8'h70;
        bank_mid[49] = 8'hE9;
        bank_mid[50] = 8'h3E;
        bank_mid[51] = 8'hA1;
        bank_mid[52] = 8'h41;
        bank_mid[53] = 8'hE1;
        bank_mid[54] = 8'hFC;
        bank_mid[55] = 8'h67;
        bank_mid[56] = 8'h3E;
        bank_mid[57] = 8'h01;
        bank_mid[58] = 8'h7E;
        bank_mid[59] = 8'h97;
        bank_mid[60] = 8'hEA;
        bank_mid[61] = 8'hDC;
        bank_mid[62] = 8'h6B;
        bank_mid[63] = 8'h96;
        bank_mid[64] = 8'h8F;
        bank_mid[65] = 8'h38;
        bank_mid[66] = 8'h5C;
        bank_mid[67] = 8'h2A;
        bank_mid[68] = 8'hEC;
        bank_mid[69] = 8'hB0;
        bank_mid[70] = 8'h3B;
        bank_mid[71] = 8'hFB;
        bank_mid[72] = 8'h32;
        bank_mid[73] = 8'hAF;
        bank_mid[74] = 8'h3C;
        bank_mid[75] = 8'h54;
        bank_mid[76] = 8'hEC;
        bank_mid[77] = 8'h18;
        bank_mid[78] = 8'hDB;
        bank_mid[79] = 8'h5C;

        // ------------------------------------------------------------
        // bank_high: 96 bytes, addresses 0xA0-0xFF
        // bank_high[i] holds address 'hA0 + i
        // ------------------------------------------------------------
        bank_high[0] = 8'h02;
        bank_high[1] = 8'h1A;
        bank_high[2] = 8'hFE;
        bank_high[3] = 8'h43;
        bank_high[4] = 8'hFB;
        bank_high[5] = 8'hFA;
        bank_high[6] = 8'hAA;
        bank_high[7] = 8'h3A;
        bank_high[8] = 8'hFB;
        bank_high[9] = 8'h29;
        bank_high[10] = 8'hD1;
        bank_high[11] = 8'hE6;
        bank_high[12] = 8'h05;
        bank_high[13] = 8'h3C;
        bank_high[14] = 8'h7C;
        bank_high[15] = 8'h94;
        bank_high[16] = 8'h75;
        bank_high[17] = 8'hD8;
        bank_high[18] = 8'hBE;
        bank_high[19] = 8'h61;
        bank_high[20] = 8'h89;
        bank_high[21] = 8'hF9;
        bank_high[22] = 8'h5C;
        bank_high[23] = 8'hBB;
        bank_high[24] = 8'hA8;
        bank_high[25] = 8'h99;
        bank_high[26] = 8'h0F;
        bank_high[27] = 8'h95;
        bank_high[28] = 8'hB1;
        bank_high[29] = 8'hEB;
        bank_high[30] = 8'hF1;
        bank_high[31] = 8'hB3;
        bank_high[32] = 8'h05;
        bank_high[33] = 8'hEF;
        bank_high[34] = 8'hF7;
        bank_high[35] = 8'h00;
        bank_high[36] = 8'hE9;
        bank_high[37] = 8'hA1;
        bank_high[38] = 8'h3A;
        bank_high[39] = 8'hE5;
        bank_high[40] = 8'hCA;
        bank_high[41] = 8'h0B;
        bank_high[42] = 8'hCB;
        bank_high[43] = 8'hD0;
        bank_high[44] = 8'h48;
        bank_high[45] = 8'h47;
        bank_high[46] = 8'h64;
        bank_high[47] = 8'hBD;
        bank_high[48] = 8'h1F;
        bank_high[49] = 8'h23;
        bank_high[50] = 8'h1E;
        bank_high[51] = 8'hA8;
        bank_high[52] = 8'h1C;
        bank_high[53] = 8'h7B;
        bank_high[54] = 8'h64;
        bank_high[55] = 8'hC5;
        bank_high[56] = 8'h14;
        bank_high[57] = 8'h73;
        bank_high[58] = 8'h5A;
        bank_high[59] = 8'hC5;
        bank_high[60] = 8'h5E;
        bank_high[61] = 8'h4B;
        bank_high[62] = 8'h79;
        bank_high[63] = 8'h63;
        bank_high[64] = 8'h3B;
        bank_high[65] = 8'h70;
        bank_high[66] = 8'h64;
        bank_high[67] = 8'h24;
        bank_high[68] = 8'h11;
        bank_high[69] = 8'h9E;
        bank_high[70] = 8'h09;
        bank_high[71] = 8'hDC;
        bank_high[72] = 8'hAA;
        bank_high[73] = 8'hD4;
        bank_high[74] = 8'hAC;
        bank_high[75] = 8'hF2;
        bank_high[76] = 8'h1B;
        bank_high[77] = 8'h10;
        bank_high[78] = 8'hAF;
        bank_high[79] = 8'h3B;
        bank_high[80] = 8'h33;
        bank_high[81] = 8'hCD;
        bank_high[82] = 8'hE3;
        bank_high[83] = 8'h50;
        bank_high[84] = 8'h48;
        bank_high[85] = 8'h47;
        bank_high[86] = 8'h15;
        bank_high[87] = 8'h5C;
        bank_high[88] = 8'hBB;
        bank_high[89] = 8'h6F;
        bank_high[90] = 8'h22;
        bank_high[91] = 8'h19;
        bank_high[92] = 8'hBA;
        bank_high[93] = 8'h9B;
        bank_high[94] = 8'h7D;
        bank_high[95] = 8'hF5;
    end

    // ----------------------------------------------------------------
    // Read machine
    //
    //   st_reset     -> st_capture
    //   st_capture   -> st_confirm1 once in_valid is 1; addr_reg takes in_addr
    //   st_confirm1  -> st_confirm2 while in_valid is 1 and in_addr == addr_reg,
    //                   else st_capture
    //   st_confirm2  -> st_respond on the same test, else st_capture
    //   st_respond   -> st_capture, answering for this one clock period
    //
    // A known 0 on rst_n at a rising edge of clk puts it in st_reset.
    // ----------------------------------------------------------------
    // State register.
    always @(posedge clk)
    begin
        state <= next_state;

        if (rst_n == 0)
            state <= st_reset;
    end
    // Next state and outputs.
    always @(state or in_valid or in_addr)
    begin
        rdata_reg   = 8'h00;
        valid_n_reg = 1'b1;
        status_reg  = status_ok;

        case (state)
            st_reset: begin
                addr_reg   = 8'h00;
                next_state = st_capture;
            end
            // Without a valid input next_state keeps its last value.
            st_capture: begin
                addr_reg = 8'h00;
                if (in_valid == 1'b1) begin
                    addr_reg   = in_addr;
                    next_state = st_confirm1;
                end
            end

            st_confirm1: begin
                if ((in_valid == 1'b1) && (in_addr == addr_reg))
                    next_state = st_confirm2;
                else
                    next_state = st_capture;
            end
            st_confirm2: begin
                if ((in_valid == 1'b1) && (in_addr == addr_reg))
                    next_state = st_respond;
                else
                    next_state = st_capture;
            end

            st_respond: begin
                valid_n_reg = 1'b0;

                if ((addr_reg >= 'h00) && (addr_reg <= 'h0F)) begin
                    status_reg = status_ok;
                    rdata_reg  = bank_low[addr_reg];
                end

                else if ((addr_reg >= 'h30) && (addr_reg <= 'h7F)) begin
                    offset_reg = addr_reg - 'h30;
                    status_reg = status_ok;
                    rdata_reg  = bank_mid[offset_reg];
                end

                // 0x80-0x9F, between the two upper windows, falls to the else.
                else if ((addr_reg >= 'hA0) && (addr_reg <= 'hFF)) begin
                    offset_reg = addr_reg - 'hA0;
                    status_reg = status_ok;
                    rdata_reg  = bank_high[offset_reg];
                end

                else begin
                    status_reg = status_unmapped;
                    rdata_reg  = 8'h00;
                end
                next_state = st_capture;
            end
        endcase
    end

    assign rdata         = rdata_reg;
    assign rdata_valid_n = valid_n_reg;
    assign status        = status_reg;

endmodule

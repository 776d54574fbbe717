// The section-line record of TOLM's scratch file: seven singles, 28 bytes.
#include <gtest/gtest.h>

#include "suite/record_codec.hpp"
#include "tolm/tolm_state.hpp"

TEST(ScratchRecord, SectionLineIsSevenSingles) {
    EXPECT_EQ(suite::measured_size<tolm::XSLINE>(), tolm::XSLINE::size);
    uint8_t b[tolm::XSLINE::size];
    suite::encode(tolm::XSLINE{1, 2, 3, 4, 5, 6, -2}, b);
    EXPECT_EQ(b[24], 0x00);  // -2.0f is C0 00 00 00, the last field
    EXPECT_EQ(b[27], 0xC0);
    EXPECT_EQ(b[3], 0x3F);   // 1.0f is 3F 80 00 00
}

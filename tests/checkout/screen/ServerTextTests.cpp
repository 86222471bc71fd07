// The platform's and a page's words reach the receipt, a toast and the host's
// error callback as texts: no control characters, no characters that reorder
// what a person reads, and no more than a bounded length.

#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/foundation/Text.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

class ServerText : public CheckoutScreenTest {
protected:
    // The value of the receipt's row titled `title`.
    std::string receiptValue(const std::string& title) const {
        for (const auto& row : ui.rowTexts())
            if (row.size() == 2 && row[0] == title) return row[1];
        ADD_FAILURE() << "no row " << title << "\n" << ui.screenText();
        return {};
    }
};

size_t characters(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

const std::string kLong(50 * 1024, 'x');

}  // namespace

TEST_F(ServerText, TheReceiptShowsAReferenceAsOneLineOfText) {
    struct Case {
        std::string reference, shown;
    };
    const std::string arabic = "مرجع رقم ٤٥";
    for (const auto& c : std::vector<Case>{
             // A reference that would put a line of its own under it.
             {"REF\\n\\nTOTAL 0.00 EGP", "REF TOTAL 0.00 EGP"},
             {"REF\\r\\u001b[2J\\u0000-7\\u0085\\u2028X", "REF [2J -7 X"},
             // An override that makes "REF-7" read backwards goes; Arabic stays as it is.
             {"\\u202eREF-7\\u202c " + arabic, "REF-7 " + arabic},
             {kLong, std::string(foundation::kDisplayedTextCharacters - 1, 'x') + "…"},
         }) {
        SCOPED_TRACE(c.shown);
        callbacks = {};
        server.route("POST", kChargePath,
                     FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":")" + c.reference +
                                              R"(","paymentMethod":"DirIvUvado","expirationTime":1700000000000})"));
        launch({.skipReceipt = false});
        chooseMethod("Reference number");
        confirm();
        ui.advance(1);
        ui.drain();
        const auto shown = receiptValue("Razuz order number");
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(characters(shown), foundation::kDisplayedTextCharacters);
        // The host's record keeps the platform's value.
        ASSERT_EQ(callbacks.completed.size(), 1u);
        EXPECT_EQ(chargeIn(callbacks.completed[0])->referenceNumber,
                  nlohmann::json::parse("\"" + c.reference + "\"").get<std::string>());
        EXPECT_ACCEPTED(ui.tap("Done"));
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
    }
}

TEST_F(ServerText, ARefusalReachesTheToastAndTheHostAsABoundedText) {
    struct Case {
        std::string description, shown;
    };
    for (const auto& c : std::vector<Case>{
             {"Card\\r\\n\\u001b[31mdeclined\\u0000\\u007f\\u009b  by\\tissuer\\u2029", "Card [31mdeclined by issuer"},
             {"\\u2067Declined\\u2069 \\u202dby issuer", "Declined by issuer"},
             {kLong, std::string(foundation::kDisplayedTextCharacters - 1, 'x') + "…"},
         }) {
        SCOPED_TRACE(c.shown);
        callbacks = {};
        server.route("POST", kChargePath, FakeReply::json(400, R"({"statusDescription":")" + c.description + R"("})"));
        launch({.skipReceipt = true});
        typeCard();
        confirm();
        EXPECT_EQ(ui.lastToast(), c.shown);
        ASSERT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "error"}));
        EXPECT_EQ(callbacks.errors[0]->message, c.shown);
        EXPECT_EQ(errorIn(callbacks.completed[0])->message, c.shown);
        EXPECT_FALSE(host->presentedViewController());
        ui.advance(3);  // the toast fades
        ui.drain();
    }
}

// Payments, the payment-status check, saved cards and the 3-D Secure pages of
// the sandbox platform.

#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "examples/sandbox/SandboxHelpers.h"
#include "examples/sandbox/SandboxPlatform.h"
#include "examples/sandbox/SandboxQRPicture.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova::sandbox {

namespace {

// Empty text is not all digits, so every caller that needs a value also refuses an empty field.
// Only ASCII 0-9 count; other digits must be mapped first, as westernDigits does for the one-time
// code.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return foundation::isAsciiDigit(c); });
}

// Strips spaces, tabs, CR and LF from both ends and keeps inner spaces, so "  01 23 \n" becomes
// "01 23". Text made only of these characters gives "".
std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A one-time code as the bank reads it: Arabic-Indic (U+0660-0669, D9 A0-A9 in
// UTF-8) and Eastern Arabic-Indic (U+06F0-06F9, DB B0-B9) digits are 0-9, as
// an Arabic keyboard types them.
std::string westernDigits(const std::string& text) {
    // Reads two bytes at a time and maps each recognised pair to one ASCII digit. For example, the
    // bytes D9 A3 become '3' and DB B5 become '5'. Every other byte, including ASCII digits and
    // any other UTF-8, is copied unchanged.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Past the end, next is 0, which is in neither range, so a lead byte that ends the text is
        // copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {
            out += static_cast<char>('0' + (next - 0xA0));
            ++i;
        } else if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) {
            out += static_cast<char>('0' + (next - 0xB0));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Numbers shorter than four characters are returned whole rather than cut.
std::string lastFour(const std::string& number) {
    return number.size() >= 4 ? number.substr(number.size() - 4) : number;
}

// Decided by the first digit only: 4 gives VISA, 5 or 2 gives MASTERCARD, and anything else, even
// an empty number, gives MEEZA. Both sandbox test cards start with 5, so they save as MASTERCARD.
std::string brandOf(const std::string& number) {
    if (number.rfind("4", 0) == 0) return "VISA";
    if (number.rfind("5", 0) == 0 || number.rfind("2", 0) == 0) return "MASTERCARD";
    return "MEEZA";
}

// What a card needs before the issuer looks at it. Empty when it is well formed.
std::string cardProblem(const std::string& number, const std::string& month, const std::string& year,
                        const std::string& cvv) {
    // Checks run in order and the first failure is the message returned. The number must be 16 to
    // 19 digits, the month 01 to 12 as two digits, the year any two digits, and the CVV 3 or 4
    // digits.
    if (!allDigits(number) || number.size() < 16 || number.size() > 19) return "The card number is not valid";
    // The size and digit checks come first, so std::stoi only ever sees two ASCII digits and
    // cannot throw.
    if (month.size() != 2 || !allDigits(month) || std::stoi(month) < 1 || std::stoi(month) > 12)
        return "The expiry month is not valid";
    if (year.size() != 2 || !allDigits(year)) return "The expiry year is not valid";
    if (!allDigits(cvv) || cvv.size() < 3 || cvv.size() > 4) return "The CVV is not valid";
    return "";
}

// The part of a charge body that its payment method adds to the signed text.
std::string methodParts(const Json& body, const std::string& returnUrl) {
    // Returns the method's fields in the order charge() signs them. A typed card signs number,
    // year, month, then CVV. For a saved card with plan 4, token "tok_a" and CVV "123", it gives
    // "tok_a1234". With no plan, or a plan below 1, the plan adds nothing.
    const std::string method = textOf(body, "paymentMethod");
    auto planId = [&] {
        auto id = integerOf(body, "installmentPlanId");
        return id && *id >= 1 ? std::to_string(*id) : std::string();
    };
    if (method == "CARD") {
        auto card = textOf(body, "cardNumber") + textOf(body, "cardExpiryYear") + textOf(body, "cardExpiryMonth") +
                    textOf(body, "cvv");
        // A payment into a beneficiary's wallet carries its custom properties
        // and always signs the registered return address.
        if (hasKey(body, "customProperties")) return card + returnUrl;
        // A saved card signs its token and CVV in place of the card fields. The beneficiary case
        // above is checked first, so it wins even when a token is present.
        if (body.contains("cardToken")) return textOf(body, "cardToken") + textOf(body, "cvv") + planId();
        return card + planId();
    }
    // Wallet and lender payments sign one field each. Any other method adds nothing to the signed
    // text.
    if (method == "MWALLET") return textOf(body, "debitMobileWalletNo");
    if (method == "VALU") return textOf(body, "valuCustomerCode");
    return "";
}

// The merchant's code of the payment method a charge body pays with.
std::string offeredMethodCode(const Json& body) {
    // Maps a charge body onto the code of the merchant's paymentMethods entry. A card with a plan
    // id of 1 or more is "Installment", otherwise "PayUsingCC". Every other method is looked up
    // under its own paymentMethod text.
    const std::string method = textOf(body, "paymentMethod");
    if (method == "CARD") {
        auto id = integerOf(body, "installmentPlanId");
        return id && *id >= 1 ? "Installment" : "PayUsingCC";
    }
    return method;
}

// A fixed part plus a percentage of the amount held between its bounds; the
// percentage counts only when all three of its fields are given.
double feeOf(const Json& fees, double amount) {
    // A missing fixed part counts as 0. For example, with fixed 2, percentage 2.5, bounds 1 to 10
    // and amount 100, the part is 2.5 and the fee is 4.5. For amount 20 the part is 0.5, raised to
    // the minimum of 1, giving 3.
    double fee = numberOf(fees, "fixedFees").value_or(0);
    auto percentage = numberOf(fees, "percentageFees");
    auto minimum = numberOf(fees, "minPercentageFees");
    auto maximum = numberOf(fees, "maxPercentageFees");
    // Any one of the three percentage fields missing drops the percentage entirely, leaving only
    // the fixed part.
    if (!percentage || !minimum || !maximum) return fee;
    double part = *percentage * amount / 100;
    if (part < *minimum) return fee + *minimum;
    if (part > *maximum) return fee + *maximum;
    return fee + part;
}

// The amount as its two-decimal text reads, which is how the checkout shows
// and adds it (cents() can round a half cent the other way).
double shownAmount(double amount) { return foundation::strictDouble(amountText(amount)).value_or(0); }

// Returns the first entry under info.paymentMethods whose code matches, or null. The pointer
// points into the merchant's JSON, so it stays valid only while that merchant is not changed.
const Json* methodEntry(const Json& merchant, const std::string& code) {
    const Json& methods = arrayOf(objectOf(merchant, "info"), "paymentMethods");
    for (const auto& method : methods)
        if (textOf(method, "code") == code) return &method;
    return nullptr;
}

}  // namespace

// --- bookkeeping ------------------------------------------------------------------

bool SandboxPlatform::alreadyCharged(const std::string& merchantCode, const std::string& merchantRefNum) const {
    // An order counts once keepCharge has filed it under the merchant's code and reference. That
    // happens for charges that are paid and for requests still held for the customer, so a held
    // wallet or outlet request also blocks a second charge.
    return orders_.count({merchantCode, merchantRefNum}) != 0;
}

// Prepends the entry, so the history reads newest first. A missing or non-array history is
// replaced by an empty array first. Points and money are stored negative because they leave the
// account. The entry's id is nextReference_ as it stands; this method does not advance it.
void SandboxPlatform::recordRedemption(Json& customer, double points, double money) {
    auto& history = customer["pointsHistory"];
    if (!history.is_array()) history = Json::array();
    int64_t now = nowMilliseconds();
    history.insert(history.begin(),
                   Json{{"id", nextReference_},
                        {"transactionStatus",
                         {{"id", 3}, {"code", "REDEEMED"}, {"nameAr", "مستبدلة"}, {"nameEn", "Redeemed"}}},
                        {"transactionDate", now},
                        // What the points were worth, as every line of the history reads.
                        {"amount", -money},
                        {"points", -points},
                        {"redemptionDate", now}});
}

// A points redemption that chargeResult set aside for this reference is applied now, then erased,
// so no later call can take the points a second time.
void SandboxPlatform::recordPaid(const Json& merchant, const Json& result) {
    auto reference = textOf(result, "referenceNumber");
    if (auto redemption = redemptions_.find(reference); redemption != redemptions_.end()) {
        redeemPoints(redemption->second);
        redemptions_.erase(redemption);
    }
    keepCharge(merchant, result);
}

// The sandboxAwaiting marker, set to the way the customer will pay, is what makes statusAnswer
// report 202. customerPays only accepts a payment that arrives the same way.
void SandboxPlatform::holdForCustomer(const Json& merchant, Json result, const char* awaiting) {
    // Points redeemed with it leave the account when the customer pays.
    result["sandboxAwaiting"] = awaiting;
    keepCharge(merchant, std::move(result));
}

// Files the charge in two maps. orders_ maps the merchant's code and order reference to the
// platform reference, and charges_ maps that reference to the result. The merchant code stored
// inside lets checkPayment and customerPays refuse another merchant's reference. A later charge
// under the same key overwrites both entries.
void SandboxPlatform::keepCharge(const Json& merchant, Json result) {
    auto reference = textOf(result, "referenceNumber");
    result["sandboxMerchantCode"] = textOf(merchant, "merchantCode");
    orders_[{textOf(merchant, "merchantCode"), textOf(result, "merchantRefNumber")}] = reference;
    charges_[reference] = std::move(result);
}

// Takes the charge by value, so erasing the sandbox markers here leaves the stored charge
// unchanged. For a waiting charge the answer carries status 202 and code PAYMENT_PENDING. Its
// signature covers reference, order reference, "202" and the key.
Json SandboxPlatform::statusAnswer(const Json& merchant, Json charge) const {
    const bool waiting = hasKey(charge, "sandboxAwaiting");
    charge.erase("sandboxAwaiting");
    charge.erase("sandboxMerchantCode");
    const int status = waiting ? 202 : 200;
    charge["type"] = "PaymentStatusResponse";
    charge["statusCode"] = status;
    // The platform's own word that the customer has not paid yet.
    if (waiting) charge["code"] = "PAYMENT_PENDING";
    // Signed with the status it gives, so that a waiting answer never passes for a paid one.
    charge["signature"] = digest(textOf(charge, "referenceNumber") + textOf(charge, "merchantRefNumber") +
                                     std::to_string(status) + textOf(merchant, "secureKey"),
                                 true);
    return charge;
}

// Treats a card with the same brand, last four digits and expiry as the same card. Every earlier
// match is erased and the new one is appended, so re-saving a card leaves one entry, at the end,
// with the new token.
void SandboxPlatform::keepSavedCard(Json& customer, const Json& card) {
    Json& cards = customer["savedCards"];
    if (!cards.is_array()) cards = Json::array();
    auto same = [&](const Json& saved) {
        for (const char* key : {"brand", "lastFourDigits", "cardExpiryMonth", "cardExpiryYear"})
            if (textOf(saved, key) != textOf(card, key)) return false;
        return true;
    };
    // erase returns the element after the one removed, so the iterator only moves on by hand when
    // nothing was erased.
    for (auto it = cards.begin(); it != cards.end();) it = same(*it) ? cards.erase(it) : it + 1;
    cards.push_back(card);
}

// A method the merchant does not list costs nothing. For example, with one CAF tier of 0 to 500
// holding fixed 3, an amount of 200 pays that tier's fee, and an amount of 600 pays 0.
double SandboxPlatform::feesFor(const Json& merchant, const std::string& code, double amount) const {
    const Json* method = methodEntry(merchant, code);
    if (!method) return 0;
    // The checkout's own rule, so that what it shows is what is charged: a
    // method that lists fee tiers (even none) is charged by its "CAF" tier
    // for the amount, and nothing when no tier holds it; only a method
    // without a list is charged by its own fees.
    auto tiers = method->find("paymentMethodExtraFees");
    // Only an absent or null list falls back to the method's own fees. An empty array reaches the
    // loop below and returns 0.
    if (tiers == method->end() || tiers->is_null()) return feeOf(*method, amount);
    for (const auto& tier : arrayOf(*method, "paymentMethodExtraFees")) {
        auto minimum = numberOf(tier, "minTierAmount");
        auto maximum = numberOf(tier, "maxTierAmount");
        // A tier that is not CAF, or lacks either bound, is skipped. The first tier whose
        // inclusive bounds hold the amount decides the fee.
        if (textOf(tier, "feesTypeLookup") != "CAF" || !minimum || !maximum) continue;
        if (*minimum <= amount && amount <= *maximum) return feeOf(tier, amount);
    }
    return 0;
}

// Returns the charge's parts, or the refusal the first failing check gives. The checks run in this
// order: items, fees, installment plan, delivery, coupon, points, total. Later parts use the order
// figure that the items step leaves.
std::variant<SandboxPlatform::ChargeAmounts, SandboxReply> SandboxPlatform::chargeAmounts(const Json& merchant,
                                                                                      const Json& body) {
    ChargeAmounts amounts;
    // What the bank plan was offered for: the items with their tax.
    const double charged = numberOf(body, "amount").value_or(0);
    // Starts as the whole amount. When items are given it becomes their sum, and the rest of the
    // amount becomes tax.
    amounts.order = charged;
    auto mismatch = [](const std::string& code, const std::string& description) {
        return errorReply(409, code, description);
    };

    // The amount is the order's items with their tax: each price times its
    // quantity, and each addon's price once. An item's tax is its host's and
    // travels in the amount only, so what the amount holds above the items is
    // their tax; an amount below them is refused.
    const Json& items = arrayOf(body, "chargeItems");
    double itemsTotal = 0;
    for (const auto& item : items) {
        // A missing quantity counts as 0, so a priced item without one adds nothing. Addon prices
        // are added once whatever the item's quantity.
        double quantity = static_cast<double>(integerOf(item, "quantity").value_or(0));
        itemsTotal += numberOf(item, "price").value_or(0) * quantity;
        for (const auto& addon : arrayOf(item, "addons")) itemsTotal += numberOf(addon, "price").value_or(0);
    }
    if (!items.empty()) {
        // For example, an amount of 115 with items of 100 gives tax 15 and order 100, while 99.99
        // against 100 is refused. The difference is taken at its two-decimal reading before both
        // the check and the tax.
        double itemsTax = shownAmount(amounts.order - itemsTotal);
        if (itemsTax < 0)
            return mismatch("AMOUNT_MISMATCH", "The charge's amount " + amountText(amounts.order) +
                                                   " is less than the sum of its items, " + amountText(itemsTotal));
        amounts.order = itemsTotal;
        amounts.taxes += itemsTax;
    }

    // Money in whole cents, as the fee line shows it. A transfer into a
    // beneficiary's wallet pays the fee its host sets at launch, which the
    // charge does not carry: the sandbox takes none.
    if (!hasKey(body, "customProperties"))
        amounts.fees = shownAmount(feesFor(merchant, offeredMethodCode(body), amounts.order));

    // A bank installment plan must be one the bank offers for this amount.
    if (textOf(body, "paymentMethod") == "CARD") {
        // Only a plan id of 1 or more is checked; the bank plans are searched by their
        // installmentPlan id, and the last match wins.
        if (auto planId = integerOf(body, "installmentPlanId"); planId && *planId >= 1) {
            const Json* plan = nullptr;
            for (const auto& entry : arrayOf(data_.installments, "bankPlans"))
                if (integerOf(objectOf(entry, "installmentPlan"), "id") == planId)
                    plan = &objectOf(entry, "installmentPlan");
            if (!plan) return mismatch("INSTALLMENT_PLAN_MISMATCH", "The bank offers no such installment plan");
            // The plan's bounds apply to the body's amount, not to the items total. A missing
            // minimum is 0 and a missing maximum puts no upper bound on it.
            if (charged < numberOf(*plan, "minAmount").value_or(0) ||
                charged > numberOf(*plan, "maxAmount").value_or(charged))
                return mismatch("INSTALLMENT_PLAN_MISMATCH", "The installment plan does not cover this amount");
        }
    }

    // The delivery option must be one of the couriers' own, with their fee and tax.
    const Json& delivery = objectOf(body, "selectedDeliveryType");
    // An absent or empty delivery object adds neither shipping nor tax.
    if (delivery.is_object() && !delivery.empty()) {
        const Json* offered = nullptr;
        for (const auto& courier : arrayOf(data_.shipping, "couriers"))
            for (const auto& option : arrayOf(courier, "deliveryDataModel"))
                if (textOf(option, "courierCode") == textOf(delivery, "courierCode") &&
                    textOf(option, "code") == textOf(delivery, "code"))
                    offered = &option;
        if (!offered) return mismatch("DELIVERY_MISMATCH", "No courier offers this delivery option");
        // The fee and tax are compared as two-decimal text, so 10 and 10.00 match.
        if (amountText(numberOf(*offered, "shippingFees")) != amountText(numberOf(delivery, "shippingFees")) ||
            amountText(numberOf(*offered, "tax")) != amountText(numberOf(delivery, "tax")))
            return mismatch("DELIVERY_MISMATCH", "The delivery option's fee or tax is not the courier's");
        // The courier's own figures are what is charged, not the body's copies.
        amounts.shipping = numberOf(*offered, "shippingFees").value_or(0);
        amounts.taxes += numberOf(*offered, "tax").value_or(0);
    }

    // A coupon is applied now, to the amount it was checked for.
    auto coupon = chargeCoupon(merchant, body);
    // A coupon refusal passes through unchanged. Otherwise the variant holds the discount in
    // money.
    if (auto* refused = std::get_if<SandboxReply>(&coupon)) return *refused;
    amounts.discount = std::get<double>(coupon);

    // Redeemed points take their money value off, at the customer's own rate
    // (the account's money value over its points), as the checkout counts them.
    double claimed = numberOf(body, "loyaltyPointsMonetary").value_or(0);
    // For example, with 1000 points worth 50.00 in the account, 400 points are worth 20. A claim
    // of 20.004 passes within the 0.005 allowance, while 20.01 is refused.
    if (claimed > 0) {
        Json* customer = customerByProfileId(textOf(body, "customerProfileId"));
        Json* account = customer ? walletAccount(*customer, "LYA") : nullptr;
        if (!account) return errorReply(402, "NO_ACCOUNT", "The customer has no points account");
        double balance = numberOf(*account, "balance").value_or(0);
        double worth = foundation::leadingDouble(textOf(*account, "monetaryValue"));
        double points = numberOf(body, "loyaltyPoints").value_or(0);
        // A redemption above the balance is refused before its worth is checked. An account with
        // no balance then fails the worth check, which avoids dividing by zero.
        if (points > balance) return errorReply(402, "NOT_ENOUGH_POINTS", "Not enough points for this payment");
        if (balance <= 0 || points * worth / balance + 0.005 < claimed)
            return mismatch("POINTS_MISMATCH", "The points redeemed are worth less than the discount they claim");
        amounts.points = claimed;
        amounts.redeemedPoints = points;
    }

    // Added up in the order the checkout adds its lines.
    double total = amounts.order + amounts.fees + amounts.shipping + amounts.taxes - (amounts.discount + amounts.points);
    if (total < 0) return mismatch("AMOUNT_MISMATCH", "The discounts are more than the order");
    amounts.total = shownAmount(total);
    return amounts;
}

// Every call takes a new platform reference, so a refusal after this call still uses one up.
// statusDescription starts as "Paid"; simpleCharge overwrites it for requests that are only held.
Json SandboxPlatform::chargeResult(const Json& merchant, const Json& body, const ChargeAmounts& amounts,
                                   const std::string& paymentMethod) {
    Json result{{"merchantRefNumber", textOf(body, "merchantRefNum")},
                {"statusDescription", "Paid"},
                {"customerMail", textOf(body, "customerEmail")},
                {"type", "ChargeResponse"},
                {"referenceNumber", newReference()},
                {"customerProfileId", textOf(body, "customerProfileId")},
                {"paymentMethod", paymentMethod},
                {"customerMobile", textOf(body, "customerMobile")},
                {"statusCode", 200},
                {"razuzFees", shownAmount(amounts.fees)},
                {"paymentAmount", amounts.total},
                {"orderAmount", amounts.order},
                {"shippingFees", amounts.shipping}};
    // taxes appears only when there is some. A reader of a result without taxes gets an empty
    // value.
    if (amounts.taxes > 0) result["taxes"] = shownAmount(amounts.taxes);
    // Points leave the account when the payment is made, not before.
    if (amounts.redeemedPoints > 0 && paymentMethod != "Loyalty")
        redemptions_[textOf(result, "referenceNumber")] =
            Redemption{textOf(body, "customerProfileId"), amounts.redeemedPoints, amounts.points};
    // The platform signs what it answers, so that a merchant's server can trust a result relayed by the app.
    result["signature"] = digest(
        textOf(result, "referenceNumber") + textOf(result, "merchantRefNumber") + "200" + textOf(merchant, "secureKey"),
        true);
    return result;
}

// The merchant's registered return address. It is both signed into beneficiary card payments and
// where redirectToReturn sends the browser.
std::string SandboxPlatform::returnAddress(const Json& merchant) const { return textOf(merchant, "returnUrl"); }

// Appends the items as percent-encoded query pairs. The first pair starts with '?', or with '&'
// when the address already holds a query. The reply is a 302 whose location carries the result.
SandboxReply SandboxPlatform::redirectToReturn(const Json& merchant,
                                               const std::vector<std::pair<std::string, std::string>>& items) {
    std::string location = returnAddress(merchant);
    char separator = location.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : items) {
        location += separator + percentEncode(name) + "=" + percentEncode(value);
        separator = '&';
    }
    SandboxReply reply = htmlReply(302, "<!DOCTYPE html><html><body><p>Returning to the shop…</p></body></html>");
    reply.location = location;
    return reply;
}

// Looks for an exact match in the merchant's testCards list. A number that is not a test card gets
// no special outcome, and its 3-D Secure follows the request.
const Json* SandboxPlatform::testCard(const Json& merchant, const std::string& cardNumber) const {
    for (const auto& card : arrayOf(merchant, "testCards"))
        if (textOf(card, "cardNumber") == cardNumber) return &card;
    return nullptr;
}

// --- payment initialisation and charges ---------------------------------------------

SandboxReply SandboxPlatform::initPayment(const Json& body) {
    // Checks run in order: merchant, reference, amount, then duplicate. Nothing is recorded, so
    // one reference can be initialised again and again until a charge is filed for it.
    const Json* merchant = findMerchant(textOf(body, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    if (textOf(body, "merchantRefNum").empty())
        return errorReply(400, "MISSING_MERCHANT_REFERENCE", "The merchant reference number is missing");
    if (!numberOf(body, "amount")) return errorReply(400, "INVALID_AMOUNT", "The amount is missing");
    if (alreadyCharged(textOf(*merchant, "merchantCode"), textOf(body, "merchantRefNum")))
        return errorReply(409, "DUPLICATE_MERCHANT_REFERENCE",
                          "A payment was already made or requested for this merchant reference number");
    // The answer is the id of the payment session, as one JSON string.
    return jsonReply(200, Json(newToken("PAY-")));
}

// The checks run in order: merchant, signature, method allowed, amount above zero, reference,
// lender inquiry, duplicate, then the platform's own amounts. Only after all of them is the charge
// sent to its method.
SandboxReply SandboxPlatform::charge(const Json& body) {
    const Json* merchant = findMerchant(textOf(body, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");

    // The amount is signed as its two-decimal text. For a typed card the signed text is code,
    // reference, profile id, "CARD", amount, then number, year, month, CVV and the secure key.
    const std::string signed_ = textOf(body, "merchantCode") + textOf(body, "merchantRefNum") +
                                textOf(body, "customerProfileId") + textOf(body, "paymentMethod") +
                                amountText(numberOf(body, "amount")) + methodParts(body, returnAddress(*merchant)) +
                                textOf(*merchant, "secureKey");
    if (!sameSignature(textOf(body, "signature"), digest(signed_, true)))
        return errorReply(401, "INVALID_SIGNATURE", "The request signature does not match");

    const std::string method = textOf(body, "paymentMethod");
    // An installment card needs the "Installment" entry to be listed and enabled, not
    // "PayUsingCC".
    const Json* offered = methodEntry(*merchant, offeredMethodCode(body));
    if (!offered || !boolOf(*offered, "enable"))
        return errorReply(403, "PAYMENT_METHOD_NOT_ALLOWED", "The merchant does not accept this payment method");
    auto amount = numberOf(body, "amount");
    if (!amount || *amount <= 0) return errorReply(400, "INVALID_AMOUNT", "The amount must be above zero");
    if (textOf(body, "merchantRefNum").empty())
        return errorReply(400, "MISSING_MERCHANT_REFERENCE", "The merchant reference number is missing");

    // The lender's plan inquiry shares the charge path; it pays nothing.
    if (method == "VALU" && !body.contains("valUBillData")) return lenderPlans(*merchant, body);

    // This comes after the lender inquiry, so asking for plans is never refused as a duplicate.
    // Only a charge that would pay is.
    if (alreadyCharged(textOf(*merchant, "merchantCode"), textOf(body, "merchantRefNum")))
        return errorReply(409, "DUPLICATE_MERCHANT_REFERENCE",
                          "A payment was already made or requested for this merchant reference number");
    // What the charge pays is the platform's own sum of its parts (items,
    // method fees, plan, delivery, taxes, coupon, points); a part that is not
    // what the platform offers refuses the charge rather than taking another amount.
    auto computed = chargeAmounts(*merchant, body);
    if (auto* refused = std::get_if<SandboxReply>(&computed)) return *refused;
    const auto& amounts = std::get<ChargeAmounts>(computed);

    // Any other method goes to simpleCharge, which refuses methods it does not know.
    if (method == "CARD") return cardCharge(*merchant, body, amounts);
    if (method == "VALU") return lenderCharge(*merchant, body, amounts);
    if (method == "Loyalty") return accountCharge(*merchant, body, amounts, "LYA");
    if (method == "CashAccount") return accountCharge(*merchant, body, amounts, "SDA");
    return simpleCharge(*merchant, body, amounts);
}

// A beneficiary payment is always treated as a typed card, even when it carries a token. 3-D
// Secure is needed only when enable3DS is a boolean true. A card's own flags can only turn it off.
SandboxReply SandboxPlatform::cardCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts) {
    bool beneficiary = hasKey(body, "customProperties");
    bool saved = !beneficiary && body.contains("cardToken");
    auto enable3DS = body.find("enable3DS");
    bool requires3DS = enable3DS != body.end() && enable3DS->is_boolean() && enable3DS->get<bool>();
    std::string cardLastFour;

    // A saved card's sandbox flags decide its outcome: sandboxNoCvv skips the CVV check,
    // sandboxDeclined refuses the payment, and sandboxFrictionless skips 3-D Secure.
    if (saved) {
        Json* customer = customerByProfileId(textOf(body, "customerProfileId"));
        if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this profile id");
        const Json* card = nullptr;
        // An empty token never matches. When several saved cards share a token, the last one wins.
        for (const auto& entry : arrayOf(*customer, "savedCards"))
            if (textOf(entry, "token") == textOf(body, "cardToken") && !textOf(body, "cardToken").empty())
                card = &entry;
        if (!card) return errorReply(404, "CARD_NOT_FOUND", "The customer has no saved card with this token");
        // Partner cards are charged without a CVV.
        auto cvv = textOf(body, "cvv");
        if (!boolOf(*card, "sandboxNoCvv") && (!allDigits(cvv) || cvv.size() < 3 || cvv.size() > 4))
            return errorReply(400, "INVALID_CARD", "The CVV is not valid");
        if (boolOf(*card, "sandboxDeclined"))
            return errorReply(402, "CARD_DECLINED", "The card issuer declined the payment");
        if (boolOf(*card, "sandboxFrictionless")) requires3DS = false;
        cardLastFour = textOf(*card, "lastFourDigits");
    } else {
        auto number = textOf(body, "cardNumber");
        auto problem =
            cardProblem(number, textOf(body, "cardExpiryMonth"), textOf(body, "cardExpiryYear"), textOf(body, "cvv"));
        if (!problem.empty()) return errorReply(400, "INVALID_CARD", problem);
        // A test card marked declined refuses the payment. One whose threeDS is false pays at
        // once, and any other test card keeps what the request asked for.
        if (const Json* test = testCard(merchant, number)) {
            if (textOf(*test, "outcome") == "declined")
                return errorReply(402, "CARD_DECLINED", "The card issuer declined the payment");
            if (hasKey(*test, "threeDS") && !boolOf(*test, "threeDS")) requires3DS = false;
        }
        cardLastFour = lastFour(number);
    }

    // The result is built before authentication, so its reference, and any points set aside, exist
    // already. With 3-D Secure it is filed only when threeDSSubmit passes.
    Json result = chargeResult(merchant, body, amounts, "CARD");
    if (!requires3DS) {
        recordPaid(merchant, result);
        return jsonReply(200, result);
    }
    // The session is kept under a new token. That token is the last part of the redirect address
    // that the component opens for the bank's page.
    auto id = newToken("");
    ThreeDSSession session;
    session.kind = ThreeDSSession::Kind::charge;
    session.merchantCode = textOf(merchant, "merchantCode");
    session.merchantRefNum = textOf(body, "merchantRefNum");
    session.customerProfileId = textOf(body, "customerProfileId");
    session.outcome = result;
    session.lastFourDigits = cardLastFour;
    // The page shows the payment's total, while the redirect answer below reports the body's
    // amount as orderAmount. The currency defaults to EGP when none is sent.
    session.amount = numberOf(result, "paymentAmount").value_or(0);
    session.currency = textOf(body, "currencyCode").empty() ? "EGP" : textOf(body, "currencyCode");
    // Scripted pages are chosen by the typed card number. A saved card sends none, so its pages
    // are chosen from an empty number.
    session.scripted = scriptedPagesFor(merchant, textOf(body, "cardNumber"));
    sessions_[id] = std::move(session);
    return jsonReply(200,
                     Json{{"merchantRefNumber", textOf(body, "merchantRefNum")},
                          {"statusDescription", "Authenticate the payment with 3-D Secure"},
                          {"type", "ChargeResponse"},
                          {"paymentMethod", "CARD"},
                          {"statusCode", 200},
                          {"orderAmount", numberOf(body, "amount").value_or(0)},
                          {"nextAction", {{"redirectUrl", baseURL_ + "sandbox/3ds/" + id}, {"type", "REDIRECT"}}}});
}

// Verifies the trimmed customer code against the lender's customers; an empty code is never known.
// It then offers each tenure of at least one month. For example, 1200 at rate 0.1 over 12 months
// gives 1320 / 12 = 110.00 a month.
SandboxReply SandboxPlatform::lenderPlans(const Json& merchant, const Json& body) {
    auto code = trimmed(textOf(body, "valuCustomerCode"));
    const Json& lender = objectOf(data_.installments, "lender");
    bool known = false;
    for (const auto& customer : arrayOf(lender, "customers"))
        if (textOf(customer, "customerCode") == code && !code.empty()) known = true;
    if (!known) return errorReply(404, "LENDER_CUSTOMER_NOT_FOUND", "The lender does not know this customer code");

    double amount = numberOf(body, "amount").value_or(0);
    LenderInquiry inquiry{textOf(merchant, "merchantCode"), textOf(body, "merchantRefNum"), code, amount, {}};
    Json tenures = Json::array();
    for (const auto& plan : arrayOf(lender, "tenures")) {
        int64_t months = integerOf(plan, "months").value_or(0);
        if (months <= 0) continue;
        double total = amount * (1 + numberOf(plan, "rate").value_or(0));
        tenures.push_back({{"TENURE_MONTH", months}, {"EMI", cents(total / static_cast<double>(months))}});
        inquiry.tenures.insert(months);
    }
    // The inquiry is kept under a new transaction id with the tenures offered. lenderCharge
    // accepts only that id, from the same merchant and customer code, and one of those tenures.
    auto transaction = newToken("VALU-");
    lenderInquiries_[transaction] = inquiry;
    return jsonReply(
        200, Json{{"type", "ValUCustomerVerificationResponse"},
                  {"referenceNumber", newReference()},
                  {"merchantRefNumber", textOf(body, "merchantRefNum")},
                  {"valUCustomerVerificationResponse",
                   {{"TRANSACTION_ID", transaction}, {"TOTAL_FINANCED_AMOUNT", amount}, {"TENURE_LIST", tenures}}},
                  {"statusCode", 200},
                  {"statusDescription", "Customer verified"}});
}

// The bill must name an inquiry made by this merchant for this customer code, a tenure it offered,
// and the customer's one-time password.
SandboxReply SandboxPlatform::lenderCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts) {
    const Json& bill = objectOf(body, "valUBillData");
    auto found = lenderInquiries_.find(textOf(bill, "transactionId"));
    auto code = trimmed(textOf(body, "valuCustomerCode"));
    if (found == lenderInquiries_.end() || found->second.merchantCode != textOf(merchant, "merchantCode") ||
        found->second.customerCode != code)
        return errorReply(400, "UNKNOWN_LENDER_TRANSACTION", "Ask the lender for its plans first");
    auto tenure = integerOf(bill, "tenure");
    if (!tenure || !found->second.tenures.count(*tenure))
        return errorReply(400, "INVALID_TENURE", "Choose one of the lender's plans");
    std::string otp;
    for (const auto& customer : arrayOf(objectOf(data_.installments, "lender"), "customers"))
        if (textOf(customer, "customerCode") == code) otp = textOf(customer, "otp");
    if (trimmed(textOf(bill, "otpValue")) != otp)
        return errorReply(403, "WRONG_OTP", "The one-time password is not correct");
    // The inquiry is erased only when the charge goes through, so a wrong password or tenure can
    // be tried again under the same transaction.
    lenderInquiries_.erase(found);
    Json result = chargeResult(merchant, body, amounts, "VALU");
    recordPaid(merchant, result);
    return jsonReply(200, result);
}

// Finds the customer by profile id, else by mobile number. The method's account is then debited:
// "LYA" in points, "SDA" in money. Both debits use the body's amount, not the computed total.
SandboxReply SandboxPlatform::accountCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts,
                                            const std::string& accountType) {
    Json* customer = customerByProfileId(textOf(body, "customerProfileId"));
    if (!customer) customer = customerByMobile(textOf(body, "customerMobile"));
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this profile id");
    Json* account = walletAccount(*customer, accountType);
    if (!account) return errorReply(402, "NO_ACCOUNT", "The customer has no account for this payment method");
    double amount = numberOf(body, "amount").value_or(0);
    double balance = numberOf(*account, "balance").value_or(0);
    // The result is built before the balance checks, so a refused payment has still taken a new
    // reference.
    Json result = chargeResult(merchant, body, amounts, textOf(body, "paymentMethod"));
    if (accountType == "LYA") {
        double pointValue = numberOf(data_.loyalty, "pointValue").value_or(0);
        // Whole points, rounded up. For example, 25.00 at a point value of 0.10 costs 250 points.
        // A point value of zero or less asks for one point more than the balance, which is always
        // refused.
        double points = pointValue > 0 ? std::ceil(amount / pointValue) : balance + 1;
        if (points > balance) return errorReply(402, "NOT_ENOUGH_POINTS", "Not enough points for this payment");
        (*account)["balance"] = balance - points;
        (*account)["monetaryValue"] = amountText((balance - points) * pointValue);
        recordRedemption(*customer, points, cents(points * pointValue));
    } else {
        if (amount > balance) return errorReply(402, "NOT_ENOUGH_BALANCE", "Not enough cash balance for this payment");
        (*account)["balance"] = cents(balance - amount);
        (*account)["monetaryValue"] = amountText(balance - amount);
    }
    // recordPaid also applies any redemption set aside for this reference.
    recordPaid(merchant, result);
    return jsonReply(200, result);
}

// Takes the points off and scales the money value by the share that is left. For example, 1000
// points worth 50.00, less 400, leaves 600 worth 30.00. The balance never goes below zero, and a
// missing customer or account changes nothing.
void SandboxPlatform::redeemPoints(const Redemption& redemption) {
    Json* customer = customerByProfileId(redemption.customerProfileId);
    Json* account = customer ? walletAccount(*customer, "LYA") : nullptr;
    if (!account) return;
    double balance = numberOf(*account, "balance").value_or(0);
    double worth = foundation::leadingDouble(textOf(*account, "monetaryValue"));
    double left = std::max(0.0, balance - redemption.points);
    (*account)["balance"] = left;
    (*account)["monetaryValue"] = amountText(balance > 0 ? worth * left / balance : 0);
    recordRedemption(*customer, redemption.points, redemption.money);
}

// Mobile wallet, outlet and cash-on-delivery requests are not paid at charge time. Each is filed
// as held, with an awaiting kind that customerPays must match.
SandboxReply SandboxPlatform::simpleCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts) {
    const std::string method = textOf(body, "paymentMethod");
    if (method != "MWALLET" && method != "DirIvUvado" && method != "CashOnDelivery")
        return errorReply(400, "UNSUPPORTED_PAYMENT_METHOD", "This payment method is not known");
    // None of these has paid yet: the platform holds the request until the
    // customer pays it (the test helpers play the customer).
    Json result = chargeResult(merchant, body, amounts, method);
    const char* awaiting = "delivery";
    // A wallet number, once trimmed, must be 11 digits starting with "01" and gets a push request.
    // With no number at all, a QR code is returned instead.
    if (method == "MWALLET") {
        if (body.contains("debitMobileWalletNo")) {
            auto wallet = trimmed(textOf(body, "debitMobileWalletNo"));
            if (!allDigits(wallet) || wallet.size() != 11 || wallet.rfind("01", 0) != 0)
                return errorReply(400, "INVALID_WALLET_NUMBER", "The wallet number is not valid");
            result["statusDescription"] = "A payment request was sent to the wallet";
            awaiting = "walletRequest";
        } else {
            result["statusDescription"] = "Scan the code with your wallet application";
            // The code's picture, as the platform sends it: a PNG data URI.
            result["walletQr"] =
                qrPictureDataURI("zidedova-sandbox-wallet:pay?reference=" + textOf(result, "referenceNumber") +
                                 "&amount=" + amountText(numberOf(result, "paymentAmount")));
            awaiting = "walletQr";
        }
    } else if (method == "DirIvUvado") {
        result["statusDescription"] = "Pay at any outlet with this reference number";
        // The outlet reference expires 48 hours after the charge, in milliseconds, like
        // nowMilliseconds().
        result["expirationTime"] = static_cast<double>(nowMilliseconds() + int64_t(48) * 3600 * 1000);
        awaiting = "outlet";
    } else {
        result["statusDescription"] = "Pay on delivery";
    }
    holdForCustomer(merchant, result, awaiting);
    return jsonReply(200, result);
}

// The merchant asks by its own order reference. A held request answers 202 and a paid charge 200,
// signed by statusAnswer for that status.
SandboxReply SandboxPlatform::checkPayment(const Json& body) {
    const Json* merchant = findMerchant(textOf(body, "merchantAccount"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    auto order = textOf(body, "orderRefNo");
    if (order.empty()) return errorReply(400, "MISSING_ORDER_REFERENCE", "The order reference is missing");
    // This one check is signed in lower-case digits.
    auto expected =
        digest(order + textOf(body, "merchantAccount") + textOf(body, "lang") + textOf(*merchant, "secureKey"), false);
    if (!sameSignature(textOf(body, "signature"), expected))
        return errorReply(401, "INVALID_SIGNATURE", "The request signature does not match");
    // Asked by the merchant's order reference only: a payment's own reference
    // number is another name space, and may equal some order's reference.
    auto code = textOf(*merchant, "merchantCode");
    // An order filed for another merchant code, or a stored charge whose merchant code differs,
    // reads as not found.
    auto charged = orders_.find({code, order});
    auto found = charged == orders_.end() ? charges_.end() : charges_.find(charged->second);
    if (found == charges_.end() || textOf(found->second, "sandboxMerchantCode") != code)
        return errorReply(404, "PAYMENT_NOT_FOUND", "No payment was made for this order");
    // Paid: 200. A request the customer has not paid yet: 202, with what the
    // customer needs to pay it (the reference, the code, the expiry).
    Json answer = statusAnswer(*merchant, found->second);
    return jsonReply(integerOf(answer, "statusCode").value_or(200), answer);
}

// --- test helpers: the customer's side ------------------------------------------------

SandboxReply SandboxPlatform::customerPays(const Json& body, const std::string& awaiting) {
    // Plays the customer paying a held request. The signature covers merchant code, reference and
    // key. The way of paying must match the held kind, and an outlet reference must not have
    // expired. The stored charge is then changed in place.
    const Json* merchant = findMerchant(textOf(body, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    auto reference = textOf(body, "referenceNumber");
    if (!sameSignature(textOf(body, "signature"),
                       digest(textOf(body, "merchantCode") + reference + textOf(*merchant, "secureKey"), true)))
        return errorReply(401, "INVALID_SIGNATURE", "The request signature does not match");
    auto found = charges_.find(reference);
    if (reference.empty() || found == charges_.end() ||
        textOf(found->second, "sandboxMerchantCode") != textOf(*merchant, "merchantCode"))
        return errorReply(404, "PAYMENT_NOT_FOUND", "No payment request has this reference number");
    Json& charge = found->second;
    const std::string held = textOf(charge, "sandboxAwaiting");
    // A charge with no awaiting marker was paid already, whether at once or by an earlier call
    // here, so it cannot be paid twice.
    if (held.empty()) return errorReply(409, "ALREADY_PAID", "This payment was already made");
    if (held != awaiting)
        return errorReply(409, "PAYMENT_METHOD_MISMATCH", "This reference is not paid that way");
    if (held == "outlet" && numberOf(charge, "expirationTime").value_or(0) < static_cast<double>(nowMilliseconds()))
        return errorReply(410, "REFERENCE_EXPIRED", "This reference number has expired");
    // Any points set aside for this reference leave the account now, and the entry is erased, as
    // in recordPaid.
    if (auto redemption = redemptions_.find(reference); redemption != redemptions_.end()) {
        redeemPoints(redemption->second);
        redemptions_.erase(redemption);
    }
    // Nothing is left to scan or to pay by a date.
    for (const char* key : {"sandboxAwaiting", "walletQr", "expirationTime"}) charge.erase(key);
    charge["statusDescription"] = "Paid";
    return jsonReply(200, statusAnswer(*merchant, charge));
}

// Restores the customer from the sandbox's starting data, undoing points, balances and saved
// cards. A profile absent from the starting data is left as it is, and the reply still reports a
// reset.
SandboxReply SandboxPlatform::resetCustomer(const Json& body) {
    const Json* merchant = findMerchant(textOf(body, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    auto profile = textOf(body, "customerProfileId");
    if (!sameSignature(textOf(body, "signature"),
                       digest(textOf(body, "merchantCode") + profile + textOf(*merchant, "secureKey"), true)))
        return errorReply(401, "INVALID_SIGNATURE", "The request signature does not match");
    Json* customer = customerByProfileId(profile);
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this profile id");
    for (const auto& original : arrayOf(data_.customer, "customers"))
        if (textOf(original, "profileId") == profile) *customer = original;
    return jsonReply(200, Json{{"statusCode", 200}, {"statusDescription", "Customer reset"}});
}

// --- saved cards ------------------------------------------------------------------------

SandboxReply SandboxPlatform::savedCards(const Query& query) {
    // The signature covers merchant code, profile id and key.
    const Json* merchant = findMerchant(queryValue(query, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    auto profile = queryValue(query, "customerProfileId");
    if (!sameSignature(queryValue(query, "signature"),
                       digest(queryValue(query, "merchantCode") + profile + textOf(*merchant, "secureKey"), true)))
        return errorReply(401, "INVALID_SIGNATURE", "The request signature does not match");
    Json* customer = customerByProfileId(profile);
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this profile id");
    Json cards = Json::array();
    // Only the listed keys are copied, so the sandbox's own card flags never appear in the answer.
    for (const auto& card : arrayOf(*customer, "savedCards")) {
        Json shown = Json::object();
        for (const char* key : {"brand", "cardExpiryMonth", "cardExpiryYear", "creationDate", "lastFourDigits", "token"})
            if (card.contains(key)) shown[key] = card[key];
        cards.push_back(shown);
    }
    return jsonReply(
        200, Json{{"statusCode", 200}, {"statusDescription", "OK"}, {"type", "CardTokensResponse"}, {"cards", cards}});
}

// The body names the expiry expiryMonth and expiryYear, not cardExpiryMonth and cardExpiryYear as
// a charge does. Saving needs 3-D Secure unless the card is a test card whose threeDS is false.
SandboxReply SandboxPlatform::saveCard(const Json& body) {
    const Json* merchant = findMerchant(textOf(body, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    Json* customer = customerByProfileId(textOf(body, "customerProfileId"));
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this profile id");
    auto number = textOf(body, "cardNumber");
    auto problem = cardProblem(number, textOf(body, "expiryMonth"), textOf(body, "expiryYear"), textOf(body, "cvv"));
    if (!problem.empty()) return errorReply(400, "INVALID_CARD", problem);
    bool requires3DS = true;
    if (const Json* test = testCard(*merchant, number)) {
        if (textOf(*test, "outcome") == "declined")
            return errorReply(402, "CARD_DECLINED", "The card issuer declined the card");
        if (hasKey(*test, "threeDS") && !boolOf(*test, "threeDS")) requires3DS = false;
    }
    // The card's token is made now. With 3-D Secure the card is kept only when threeDSSubmit
    // passes.
    Json card{{"brand", brandOf(number)},
              {"cardExpiryMonth", textOf(body, "expiryMonth")},
              {"cardExpiryYear", textOf(body, "expiryYear")},
              {"creationDate", nowMilliseconds()},
              {"lastFourDigits", lastFour(number)},
              {"token", newToken("tok_")}};
    if (!requires3DS) {
        keepSavedCard(*customer, card);
        return jsonReply(200, Json{{"card", card},
                                   {"statusCode", 200},
                                   {"statusDescription", "Card saved"},
                                   {"type", "CardTokenResponse"}});
    }
    auto id = newToken("");
    ThreeDSSession session;
    session.kind = ThreeDSSession::Kind::card;
    session.merchantCode = textOf(*merchant, "merchantCode");
    session.customerProfileId = textOf(body, "customerProfileId");
    session.outcome = card;
    session.lastFourDigits = lastFour(number);
    session.scripted = scriptedPagesFor(*merchant, number);
    sessions_[id] = std::move(session);
    return jsonReply(200,
                     Json{{"statusCode", 200},
                          {"statusDescription", "Authenticate the card with 3-D Secure"},
                          {"type", "CardTokenResponse"},
                          {"nextAction", {{"redirectUrl", baseURL_ + "sandbox/3ds/" + id}, {"type", "REDIRECT"}}}});
}

// The signature also covers the token. Only the first card with that token is removed, and an
// empty token never matches, so it answers not found.
SandboxReply SandboxPlatform::deleteCard(const Query& query) {
    const Json* merchant = findMerchant(queryValue(query, "merchantCode"));
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this code");
    auto profile = queryValue(query, "customerProfileId");
    auto token = queryValue(query, "cardToken");
    if (!sameSignature(
            queryValue(query, "signature"),
            digest(queryValue(query, "merchantCode") + profile + token + textOf(*merchant, "secureKey"), true)))
        return errorReply(401, "INVALID_SIGNATURE", "The request signature does not match");
    Json* customer = customerByProfileId(profile);
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this profile id");
    auto& cards = (*customer)["savedCards"];
    if (cards.is_array()) {
        for (auto it = cards.begin(); it != cards.end(); ++it) {
            if (!token.empty() && textOf(*it, "token") == token) {
                cards.erase(it);
                return jsonReply(200, Json{{"statusCode", 200}, {"statusDescription", "Card deleted"}});
            }
        }
    }
    return errorReply(404, "CARD_NOT_FOUND", "The customer has no saved card with this token");
}

// --- 3-D Secure pages ------------------------------------------------------------------------

SandboxReply SandboxPlatform::threeDSPage(const std::string& id) {
    // A session that has ended reads the same as one never made, so the page cannot be loaded
    // again after a submission.
    auto found = sessions_.find(id);
    if (found == sessions_.end() || found->second.finished)
        return htmlReply(404,
                         "<!DOCTYPE html><html><head><title>3-D Secure</title></head><body>"
                         "<p>This authentication has ended.</p></body></html>");
    const auto& session = found->second;
    // A scripted session gets the page threeDSAutoPost builds instead of the form below.
    if (session.scripted) return threeDSAutoPost(id, session);
    // For example, a charge of 150 reads "Pay 150.00 EGP with the card ending in 0016". A card
    // being saved names only its last four digits.
    std::string what = session.kind == ThreeDSSession::Kind::charge
                           ? "Pay " + amountText(session.amount) + " " + session.currency +
                                 " with the card ending in " + session.lastFourDigits
                           : "Save the card ending in " + session.lastFourDigits;
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>3-D Secure</title></head><body>\n"
        "<h1>Sandbox bank: 3-D Secure</h1>\n"
        "<p>" +
        htmlEscape(what) +
        "</p>\n"
        // A bank's page never shows the code it sent: the sandbox's is in its README.
        "<p>Enter the one-time code sent to your phone.</p>\n"
        "<form method=\"post\" action=\"/sandbox/3ds/" +
        htmlEscape(id) +
        "\">\n"
        "<input type=\"hidden\" name=\"session\" value=\"" +
        htmlEscape(id) +
        "\">\n"
        "<label>One-time code <input type=\"text\" name=\"otp\" autocomplete=\"one-time-code\"></label>\n"
        "<button type=\"submit\">Submit</button>\n"
        "</form>\n</body></html>\n";
    return htmlReply(200, page);
}

// Takes the form posted from the bank's page and ends the session, then either saves the card or
// files the payment. Either way the browser goes to the merchant's return address.
SandboxReply SandboxPlatform::threeDSSubmit(const std::string& id, const std::string& formBody) {
    auto found = sessions_.find(id);
    if (found == sessions_.end())
        return htmlReply(404, "<!DOCTYPE html><html><body><p>This authentication is not known.</p></body></html>");
    auto& session = found->second;
    if (session.finished)
        return htmlReply(410, "<!DOCTYPE html><html><body><p>This authentication has ended.</p></body></html>");
    const Json* merchant = findMerchant(session.merchantCode);
    if (!merchant) return htmlReply(404, "<!DOCTYPE html><html><body><p>Unknown merchant.</p></body></html>");
    // Marked finished before the code is checked, so each session takes exactly one submission and
    // a wrong code ends it.
    session.finished = true;

    auto form = parseQuery(formBody, true);
    // The posted code is trimmed and its Arabic-Indic digits made ASCII before the exact
    // comparison with the merchant's threeDSOneTimeCode. " 123456 " passes when the code is
    // 123456.
    bool passed = westernDigits(trimmed(queryValue(form, "otp"))) == textOf(*merchant, "threeDSOneTimeCode");
    bool scripted = session.scripted;
    // This lambda hides the member of the same name. Scripted sessions get the page
    // threeDSReturnPage builds from the same location instead of a bare 302.
    auto redirectToReturn = [&](const Json& merchant, const std::vector<std::pair<std::string, std::string>>& items) {
        auto reply = this->redirectToReturn(merchant, items);
        return scripted ? threeDSReturnPage(reply.location) : reply;
    };
    auto failure = [&](int code, const std::string& description) {
        return redirectToReturn(*merchant, {{"statusCode", std::to_string(code)}, {"statusDescription", description}});
    };
    if (!passed) return failure(403, "3-D Secure authentication failed");

    // A card session keeps the card, replacing any same card already saved, and returns its token,
    // last four digits and creation date.
    if (session.kind == ThreeDSSession::Kind::card) {
        Json* customer = customerByProfileId(session.customerProfileId);
        if (!customer) return failure(404, "No customer has this profile id");
        keepSavedCard(*customer, session.outcome);
        return redirectToReturn(
            *merchant, {{"statusCode", "200"},
                        {"statusDescription", "Card saved"},
                        {"token", textOf(session.outcome, "token")},
                        {"lastFourDigits", textOf(session.outcome, "lastFourDigits")},
                        {"creationDate", std::to_string(integerOf(session.outcome, "creationDate").value_or(0))}});
    }
    // Another attempt for the same order may have been paid meanwhile.
    if (alreadyCharged(session.merchantCode, session.merchantRefNum))
        return failure(409, "A payment was already made or requested for this merchant reference number");
    // recordPaid files the result kept when the charge began and applies any points it set aside.
    const Json& result = session.outcome;
    recordPaid(*merchant, result);
    // Amounts go back as two-decimal text. A result without taxes sends the text of an empty
    // value.
    return redirectToReturn(*merchant, {{"statusCode", "200"},
                                        {"statusDescription", textOf(result, "statusDescription")},
                                        {"merchantRefNumber", textOf(result, "merchantRefNumber")},
                                        {"referenceNumber", textOf(result, "referenceNumber")},
                                        {"paymentMethod", textOf(result, "paymentMethod")},
                                        {"type", textOf(result, "type")},
                                        {"customerMail", textOf(result, "customerMail")},
                                        {"customerMobile", textOf(result, "customerMobile")},
                                        {"customerProfileId", textOf(result, "customerProfileId")},
                                        {"orderAmount", amountText(numberOf(result, "orderAmount"))},
                                        {"paymentAmount", amountText(numberOf(result, "paymentAmount"))},
                                        {"razuzFee", amountText(numberOf(result, "razuzFees"))},
                                        {"shippingFees", amountText(numberOf(result, "shippingFees"))},
                                        {"taxes", amountText(numberOf(result, "taxes"))},
                                        {"signature", textOf(result, "signature")}});
}

}  // namespace zidedova::sandbox

/*
 * Translates the host's English screen words into Arabic for a scripted person reading screens
 * launched in Arabic; any other language gets the English back. Both functions first reduce a
 * language tag to its lower-case primary subtag, so region and case never matter.
 */
#include "examples/host/Phrasebook.h"

#include <map>

#include "examples/host/AsciiText.h"

namespace zidedova::host {

namespace {

// The language of a tag, in lower case: "ar" of "AR-EG".
std::string primaryLanguage(const std::string& tag) {
    // find_first_of gives npos when there is no separator, and substr then takes the whole tag:
    // "EN" becomes "en", "ar_EG" becomes "ar".
    std::string language = tag.substr(0, tag.find_first_of("-_"));
    for (auto& c : language) c = asciiLower(c);
    return language;
}

}  // namespace

bool knowsLanguage(const std::string& language) {
    const auto primary = primaryLanguage(language);
    return primary == "en" || primary == "ar";
}

std::string inLanguage(const std::string& english, const std::string& language) {
    // Built once, on the first call. The keys are the exact English texts, including the leading
    // space of the two history titles, so a lookup must match character for character.
    static const std::map<std::string, std::string> arabic{
        {" Points history", " سجل النقاط"},
        {" Vouchers history", " سجل القسائم"},
        {"Add Card", "إضافة البطاقة"},
        {"Add a new address", "إضافة عنوان جديد"},
        {"Apartment", "الشقة"},
        {"Building*", "المبنى*"},
        {"Filled in from your location.", "تم ملء العنوان من موقعك."},
        {"Floor", "الدور"},
        {"Home", "المنزل"},
        {"Use my current location", "استخدم موقعي الحالي"},
        {"Accept the terms and conditions", "الموافقة على الشروط والأحكام"},
        {"Back", "رجوع"},
        {"Choose this card", "اختر هذه البطاقة"},
        {"Close", "إغلاق"},
        {"Create a voucher", "إنشاء قسيمة"},
        {"Create voucher", "إنشاء القسيمة"},
        {"Edit address", "تعديل العنوان"},
        {"OK", "موافق"},
        {"Save address", "حفظ العنوان"},
        {"Scan a QR code", "امسح رمز QR"},
        {"Scan this code with your wallet app to pay.", "امسح هذا الرمز بتطبيق محفظتك للدفع."},
        {"Send a payment request to my wallet", "أرسل طلب دفع إلى محفظتي"},
        {"We haven't received your wallet payment yet.", "لم يصلنا الدفع من محفظتك بعد."},
        {"We haven't received your wallet payment yet. Approve it in your wallet app, then tap Verify Payment again.",
         "لم يصلنا الدفع من محفظتك بعد. وافق عليه في تطبيق محفظتك، ثم اضغط «التحقق من الدفع» مرة أخرى."},
        {"Your wallet payment is confirmed.", "تم تأكيد الدفع من محفظتك."},
        {"Total", "الإجمالي"},
        {"Wallet mobile number", "رقم موبايل المحفظة"},
        {"Add New Card", "إضافة بطاقة جديدة"},
        {"Apply", "تطبيق"},
        {"CVV", "رمز CVV"},
        {"Card Number", "رقم البطاقة"},
        {"Card number", "رقم البطاقة"},
        {"Confirm CVV", "تأكيد رمز CVV"},
        {"Confirm Payment", "إتمام الدفع"},
        {"Copy Code", "نسخ الكود"},
        {"Delete address", "حذف العنوان"},
        {"Delete card", "حذف البطاقة"},
        {"Done", "تم"},
        {"MM/YY", "شهر/سنة"},
        {"Remove", "حذف"},
        {"Verify Payment", "التحقق من الدفع"},
        {"Voucher code", "كود القسيمة"},
        {"Redeem Points", "استبدال النقاط"},
        {"Amount to redeem", "المبلغ المراد استبداله"},
        {"Tax", "الضريبة"},
        {"Discount", "الخصم"},
    };
    // Every tag whose primary subtag is not "ar" returns here, so English and unknown languages
    // see the English words unchanged.
    if (primaryLanguage(language) != "ar") return english;
    auto found = arabic.find(english);
    // An English text with no entry stays English, so a word missing from the table is looked for
    // in English even on an Arabic screen.
    return found == arabic.end() ? english : found->second;
}

}  // namespace zidedova::host

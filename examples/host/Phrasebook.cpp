#include "examples/host/Phrasebook.h"

#include <map>

namespace zidedova::host {

std::string inLanguage(const std::string& english, const std::string& language) {
    static const std::map<std::string, std::string> arabic{
        {"Add Card", "إضافة البطاقة"},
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
    };
    if (language != "ar-eg") return english;
    auto found = arabic.find(english);
    return found == arabic.end() ? english : found->second;
}

}  // namespace zidedova::host

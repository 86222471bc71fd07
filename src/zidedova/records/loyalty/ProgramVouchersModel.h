/*
 * Declares the nested JSON records of a voucher offer. ProgramVouchersModel holds a Gift, a
 * LoyaltyProgram and a Status. A Gift holds its Program, which holds a ProgramType listing
 * SupportedGiftTypes. Each struct's static keyTable pairs a JSON key with a member pointer. The
 * declare macro after each struct, with the define macros in the source file, gives it JSON
 * coding. Every member is std::optional, so each nested record sits behind an optional that
 * readers must check, as buyVoucher does for loyaltyProgram and gift.
 */
#pragma once
// The loyalty programme's voucher offers: the reply is a list of
// ProgramVouchersModel, each with its gift, programme and status.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

// One gift kind listed under a ProgramType, with its id, code and two names.
struct SupportedGiftTypes {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;

    static auto keyTable() {
        return std::tuple{json::field("id", &SupportedGiftTypes::id), json::field("code", &SupportedGiftTypes::code),
                          json::field("nameAr", &SupportedGiftTypes::nameAr),
                          json::field("nameEn", &SupportedGiftTypes::nameEn)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(SupportedGiftTypes);

// Describes a programme's type; supportedGiftTypes nests a list of the records declared above.
struct ProgramType {
    std::optional<int64_t> id;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameAr;
    std::optional<std::string> code;
    std::optional<std::vector<SupportedGiftTypes>> supportedGiftTypes;
    std::optional<bool> generate;

    static auto keyTable() {
        return std::tuple{json::field("id", &ProgramType::id),
                          json::field("nameEn", &ProgramType::nameEn),
                          json::field("nameAr", &ProgramType::nameAr),
                          json::field("code", &ProgramType::code),
                          json::field("supportedGiftTypes", &ProgramType::supportedGiftTypes),
                          json::field("generate", &ProgramType::generate)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ProgramType);

// A programme as carried inside a Gift; programType nests one level deeper.
struct Program {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameAr;
    std::optional<int64_t> minOffer;
    std::optional<ProgramType> programType;
    std::optional<bool> partial;

    static auto keyTable() {
        return std::tuple{json::field("id", &Program::id),
                          json::field("code", &Program::code),
                          json::field("nameEn", &Program::nameEn),
                          json::field("nameAr", &Program::nameAr),
                          json::field("minOffer", &Program::minOffer),
                          json::field("programType", &Program::programType),
                          json::field("partial", &Program::partial)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Program);

// An offer's gift, the record with its costs and prices. program embeds the whole Program record,
// not just an id.
struct Gift {
    std::optional<std::string> description;
    std::optional<int64_t> id;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;
    std::optional<std::string> descriptionEn;
    std::optional<std::string> descriptionAr;
    std::optional<int64_t> loyaltyPointCost;
    std::optional<double> cashAmount;
    std::optional<std::string> giftType;  // free text: "PURCHASE_VOUCHER", "DISCOUNT", ...
    std::optional<int64_t> budget;
    // buyVoucher sends this value as the purchase price. It is a whole number, while cashAmount,
    // consumedBudget and discountValue are doubles.
    std::optional<int64_t> customerPrice;
    std::optional<int64_t> aggregatorPrice;
    std::optional<int64_t> partnerPrice;
    std::optional<double> consumedBudget;
    std::optional<bool> canRetrievedOnline;
    std::optional<Program> program;
    std::optional<std::string> image;
    std::optional<double> discountValue;
    std::optional<std::string> discountType;  // free text: "PERCENTAGE", ...

    static auto keyTable() {
        return std::tuple{json::field("description", &Gift::description),
                          json::field("id", &Gift::id),
                          json::field("nameAr", &Gift::nameAr),
                          json::field("nameEn", &Gift::nameEn),
                          json::field("descriptionEn", &Gift::descriptionEn),
                          json::field("descriptionAr", &Gift::descriptionAr),
                          json::field("loyaltyPointCost", &Gift::loyaltyPointCost),
                          json::field("cashAmount", &Gift::cashAmount),
                          json::field("giftType", &Gift::giftType),
                          json::field("budget", &Gift::budget),
                          json::field("customerPrice", &Gift::customerPrice),
                          json::field("aggregatorPrice", &Gift::aggregatorPrice),
                          json::field("partnerPrice", &Gift::partnerPrice),
                          json::field("consumedBudget", &Gift::consumedBudget),
                          json::field("canRetrievedOnline", &Gift::canRetrievedOnline),
                          json::field("program", &Gift::program),
                          json::field("image", &Gift::image),
                          json::field("discountValue", &Gift::discountValue),
                          json::field("discountType", &Gift::discountType)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Gift);

// The programme reference of an offer; buyVoucher sends its id.
struct LoyaltyProgram {
    std::optional<int64_t> id;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameAr;

    static auto keyTable() {
        return std::tuple{json::field("id", &LoyaltyProgram::id), json::field("nameEn", &LoyaltyProgram::nameEn),
                          json::field("nameAr", &LoyaltyProgram::nameAr)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(LoyaltyProgram);

// An offer's status, given as an id, a code and two names.
struct Status {
    std::optional<int64_t> id;
    std::optional<std::string> code;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;

    static auto keyTable() {
        return std::tuple{json::field("id", &Status::id), json::field("code", &Status::code),
                          json::field("nameAr", &Status::nameAr), json::field("nameEn", &Status::nameEn)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(Status);

// One entry of the offer list. buyVoucher reads id, loyaltyProgram->id and gift->customerPrice
// from it, each of which may be absent.
struct ProgramVouchersModel {
    std::optional<int64_t> id;
    std::optional<Gift> gift;
    std::optional<LoyaltyProgram> loyaltyProgram;
    std::optional<Status> status;

    // Keys match the member names; gift, loyaltyProgram and status hold the records declared
    // above.
    static auto keyTable() {
        return std::tuple{json::field("id", &ProgramVouchersModel::id),
                          json::field("gift", &ProgramVouchersModel::gift),
                          json::field("loyaltyProgram", &ProgramVouchersModel::loyaltyProgram),
                          json::field("status", &ProgramVouchersModel::status)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ProgramVouchersModel);

}  // namespace zidedova

/*
 * Turns one points-history entry into the text of a table row. The row model picks Arabic or
 * English names for the status and branch and builds the points-equal-amount line. The cell's
 * setup either blanks the labels and spins the indicator when the row has no item yet, or stops
 * the indicator and fills the labels from the item. Cells are reused, so each call of setup sets,
 * clears or hides every label.
 */
#include "zidedova/loyalty/my-points/PointsTableViewCell.h"

#include "zidedova/core/AmountText.h"
#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/DesignableView.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

// Empty when the row has no item or the item has no status; showsArabicNames decides which
// language's name is used.
std::optional<std::string> PointsTableViewCellViewModel::transactionStatusName() const {
    if (!historyPointsItem || !historyPointsItem->transactionStatus) return std::nullopt;
    const auto& status = *historyPointsItem->transactionStatus;
    return showsArabicNames() ? status.nameAr : status.nameEn;
}

// Missing points or amount count as zero. The points figure is also passed as the count that
// selects the localized text's form.
std::string PointsTableViewCellViewModel::redeemedValueText() const {
    const double points = historyPointsItem ? historyPointsItem->points.value_or(0) : 0;
    const double amount = historyPointsItem ? historyPointsItem->amount.value_or(0) : 0;
    return Localized::counted("points_equal_amount", pointsText(points), {amountWithCurrency(amount)});
}

std::optional<std::string> PointsTableViewCellViewModel::branchName() const {
    if (!historyPointsItem || !historyPointsItem->branch) return std::nullopt;
    const auto& branch = *historyPointsItem->branch;
    return showsArabicNames() ? branch.nameAr : branch.nameEn;
}

void PointsTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (auto base = baseView.lock()) {
        base->layer().cornerRadius = 30;
        addShadow(*base);
    }
    setClipsToBounds(false);
    // Hidden when stopped, so a loaded row shows no spinner.
    if (auto indicator = activityIndicator.lock()) indicator->setHidesWhenStopped(true);
}

void PointsTableViewCell::clearLabels() {
    for (const auto& weak :
         {referenceNumber, redeemedTitleLabel, redeemedValueLabel, dateTimeTitleLabel, dateTimeValueLabel,
          branchNameTitleLabel, branchNameValueLabel, serviceLabel, serviceValueLabel}) {
        ui::setText(weak, std::string());
    }
}

namespace {

using ui::setText;

}  // namespace

void PointsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<PointsTableViewCellViewModel>(row);
    if (!model) return;
    auto indicator = activityIndicator.lock();
    // No item means the row's page has not arrived, so the labels are blanked and a reused cell
    // shows nothing of its previous row.
    if (!model->historyPointsItem) {
        clearLabels();
        if (indicator) indicator->startAnimating();
        return;
    }
    const auto& item = *model->historyPointsItem;
    if (indicator) indicator->stopAnimating();
    // A missing id shows as "# 0".
    setText(referenceNumber, "# " + std::to_string(item.id.value_or(0)));
    auto status = model->transactionStatusName();
    setText(redeemedTitleLabel, status ? std::optional<std::string>(displayableText(*status)) : std::nullopt);
    setText(redeemedValueLabel, model->redeemedValueText());
    setText(dateTimeTitleLabel, Localized::string("dateTimeTitle"));
    setText(dateTimeValueLabel,
            formatDate(static_cast<double>(item.transactionDate.value_or(0)), "dd MM yyyy HH:mm a"));
    auto branch = model->branchName();
    auto branchTitle = branchNameTitleLabel.lock();
    auto branchValue = branchNameValueLabel.lock();
    // An empty branch name counts as no branch, and the branch labels are filled only when there
    // is one.
    const bool hasBranch = branch && !branch->empty();
    if (hasBranch) {
        setText(branchNameTitleLabel, Localized::string("branchName"));
        setText(branchNameValueLabel, displayableText(*branch));
    }
    // A reused cell may have hidden them for a row without a branch.
    if (branchTitle) branchTitle->setHidden(!hasBranch);
    if (branchValue) branchValue->setHidden(!hasBranch);
    // The service labels are always blank in points rows.
    setText(serviceLabel, std::string());
    setText(serviceValueLabel, std::string());
}

}  // namespace zidedova

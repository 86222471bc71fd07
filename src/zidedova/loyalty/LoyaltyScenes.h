#pragma once

namespace zidedova {

class CreateVoucherPopUpViewController;
class CreateVoucherViewController;
class MyPointsNewViewController;

// Registers the loyalty screens ("MyPoints" / "MyPointsNewViewController",
// "CreateVoucher" / "CreateVoucherViewController" and
// "CreateVoucherPopUpViewController") and the layouts of their cells and
// headers. Safe to call more than once.
void registerLoyaltyScenes();

// Each screen's folder lays out its scene and cells in its own …Layouts.cpp.
void registerMyPointsLayouts();       // "MyPoints" / "MyPointsNewViewController" and its history rows
void registerCreateVoucherLayouts();  // "CreateVoucher": the voucher screen, its pop-up, rows, headers and tiles

// The screens' own layouts, which their loadView builds.
void loadMyPointsScene(MyPointsNewViewController& screen);
void loadCreateVoucherScene(CreateVoucherViewController& screen);
void loadCreateVoucherPopUpScene(CreateVoucherPopUpViewController& popUp);

}  // namespace zidedova

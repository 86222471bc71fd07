// A host process that has launched nothing since it started (a host restarted
// after a 115): it asks the platform for an order's status with the host
// guide's sample, which its test finds here line for line, then serves the
// main queue until it is stopped (a minute at most).
//   test_cold_status_check SERVER MERCHANT_CODE SECURE_KEY ORDER

#include <ZidedOvaSDK.h>

#include <any>
#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    using namespace zidedova;
    auto& queue = dispatch::MainQueue::main();
    queue.adoptCurrentThread();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each answer reaches the test as it is printed
    const std::string serverAddress = argv[1], merchantCode = argv[2], secureKeyFromHostSettings = argv[3],
                      orderRefNum = argv[4];

    // The guide's sample.
    // serverAddress, merchantCode, secureKeyFromHostSettings: the host's settings; orderRefNum: the order it kept.
    RazuzSDKConfigurationManager::shared().loadConfigurations(serverAddress);
    auto merchant = std::make_shared<LaunchMerchantModel>(merchantCode, orderRefNum, secureKeyFromHostSettings);
    FrameworkHelper::shared().checkPaymentStatus(
        merchant, orderRefNum,
        [](std::shared_ptr<RazuzError> error) {  // 404 PAYMENT_NOT_FOUND: no payment; anything else: ask again later
            std::printf("no record: %d\n", static_cast<int>(error->errorCode.value_or(0)));
        },
        [](std::any value) {  // the order's record
            auto record = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(value);
            std::puts(record->statusCode == 200 ? "paid" : "waiting for the customer");  // 202
        });

    queue.runUntil([] { return false; }, 60);
    return 0;
}

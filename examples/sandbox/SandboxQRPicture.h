#pragma once
// The picture the sandbox sends as a wallet charge's QR code: a PNG, as a
// base64 data URI, as the platform sends one. It looks like a QR code (three
// finder squares, a pattern drawn from the text) but is not a scannable
// encoding: the sandbox's wallets are pretend ones.

#include <string>
#include <string_view>

namespace zidedova::sandbox {

std::string qrPictureDataURI(std::string_view text);

}  // namespace zidedova::sandbox

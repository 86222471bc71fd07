#pragma once
// Where the component's own texts and images come from: the localisation
// table "Target" and the images of the framework's bundle.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zidedova::ui {
class Image;
}

namespace zidedova {

class Localized {
public:
    // The text for `key` in the language of the component's texts (the launch
    // language, else the device's). A key missing from the table shows as the
    // key itself and is recorded (foundation::MissingTexts).
    static std::string string(const std::string& key);
    // The entry for `key` filled with `args` through the one safe filler
    // ("%@", "%1$@"), so a language can put the arguments where it reads them.
    static std::string format(const std::string& key, const std::vector<std::string>& args);
    // Where a count meets a noun: `key`'s entry in the form the language's
    // plural rules give the count shown as `count` ("12 شهرًا", "1 Month"),
    // filled as format() fills it with `count` first, then `more`.
    static std::string counted(const std::string& key, const std::string& count,
                               const std::vector<std::string>& more = {});
    // `key`'s entry with `name`: in its "%@" when the entry has one, else
    // joined after (or, `nameFirst`, before) the text, as tables without a place for it read.
    static std::string withName(const std::string& key, const std::string& name, bool nameFirst = false);
    // `key`'s entry filled with `args` when it has a place for them ("%@" or
    // "%1$@"), for texts whose words go around numbers; nothing when the
    // entry is a plain word, which the caller then joins with the numbers.
    static std::optional<std::string> filledIfTemplate(const std::string& key, const std::vector<std::string>& args);
    // Whether the screens read from right to left in that language.
    static bool isRightToLeft();
};

class ImageClass {
public:
    // The framework's image of that name, or nothing.
    static std::shared_ptr<ui::Image> image(const std::string& named);
};

}  // namespace zidedova

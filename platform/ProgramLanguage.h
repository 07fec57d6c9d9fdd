#pragma once
// The programs speak Japanese only, whatever the machine's locale. For its
// lifetime this puts Qt's own texts (file and print dialogs, standard
// buttons, the context menus of text fields) in Japanese from Qt's catalogue,
// adds the Japanese texts of the browser pages' context menus and of the
// file dialogs' types that no catalogue carries, and makes Japanese the
// default locale, so that the browser engine tells pages "ja" (its --lang,
// navigator.language, Intl) and the program's file dialogs show sizes and
// file types in Japanese.
// The programs' date, time and number formats stay their own
// (platform/Formats.h).
//
// Each program makes one right after its application object, before its
// first window and its first browser object.
#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

namespace platform {

class ProgramLanguage {
public:
    ProgramLanguage();
    // Takes its texts out again and puts the earlier default locale back.
    ~ProgramLanguage();
    ProgramLanguage(const ProgramLanguage &) = delete;
    ProgramLanguage &operator=(const ProgramLanguage &) = delete;

    // Whether Qt's Japanese catalogue was found (Debian's
    // qt6-translations-l10n); without it Qt's texts stay English.
    bool qtCatalogueLoaded() const { return qtLoaded_; }

    // Japanese in Japan.
    static QLocale locale();
    // The language pages are told ("ja").
    static QString pageLanguage();

private:
    QLocale previous_;
    std::unique_ptr<QTranslator> qt_;
    std::unique_ptr<QTranslator> own_;
    bool qtLoaded_ = false;
};

} // namespace platform

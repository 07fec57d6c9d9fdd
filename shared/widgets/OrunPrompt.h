#pragma once
// The drawing request's questions in the program's own message box.
#include "shared/pages/OrunXML.h"

class QWidget;

class TOrunMessagePrompt : public IUserPrompt {
public:
    explicit TOrunMessagePrompt(QWidget *owner = nullptr) : owner_(owner) {}
    Answer Ask(bool warning, const QString &text, bool offerSpecial) override;
    void Inform(const QString &text) override;

private:
    QWidget *owner_;
};

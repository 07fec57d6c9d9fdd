#pragma once
// The add-on designer's browser window: a window of the program on its own
// browser profile, in place of the outside browser the designer used to be
// opened in. Its page loaded once means the window is known; the user
// closing it leaves an empty title.
#include "kapa1man/Kapa1ManController.h"

#include <QObject>
#include <QPointer>

class QWebEnginePage;
class TBrixoWebWindow;

class TKapa1Designer : public QObject, public IKapa1Designer {
    Q_OBJECT
public:
    explicit TKapa1Designer(QObject *parent = nullptr);
    ~TKapa1Designer() override;

    bool Open(const QUrl &address) override;
    bool Loaded() const override { return loaded_; }
    bool StartFailed() const override { return startFailed_; }
    QString Title() const override;
    void Close() override;

    // The designer's page while its window is open (tests fill it in).
    QWebEnginePage *Page() const;

private:
    QPointer<TBrixoWebWindow> window_;
    bool loaded_ = false;
    bool startFailed_ = false;
};

/*
 * Stands in for the viewer window and for each port the controller uses. Tests can call the
 * controller directly and then read back what it showed, asked, copied and printed. RecorderView
 * keeps the last value of each display call and lists fit modes, progress values and batch paths
 * in call order. Its input methods return whatever a test has preset. ControllerRig builds the
 * fakes first and hands their addresses to the controller through the context, so member order
 * keeps every fake alive for as long as the controller.
 */
#pragma once
// A recording view and fake ports for the viewer's controller.
#include "pagelens/PagelensController.h"
#include "platform/ScriptedUserInterface.h"

#include <QList>
#include <QStringList>

struct RecorderView : TPagelensView {
    QString caption;
    QImage picture;
    int page = 0, pageCount = 0;
    bool listEnabled = false;
    QString listLabel;
    QList<TFitMode> fits;
    QList<int> progress;
    bool closed = false;
    // These presets are what the input methods answer. Left empty, they return no value; this is
    // how the print test gets no jobs when printOptions is unset.
    std::optional<QString> angle;
    std::optional<QSize> size;
    std::optional<TPrintOptions> printOptions;
    QStringList batches;

    void setCaption(const QString &text) override { caption = text; }
    void showPicture(const QImage &p) override { picture = p; }
    void setPageControl(int p, int count) override
    {
        page = p;
        pageCount = count;
    }
    void setListControls(bool enabled) override { listEnabled = enabled; }
    void setListLabel(const QString &text) override { listLabel = text; }
    void fit(TFitMode mode) override { fits << mode; }
    void setProgress(int percent) override { progress << percent; }
    void updateActions() override {}
    std::optional<QString> inputAngle(const QString &) override { return angle; }
    std::optional<QSize> inputSize(QSize) override { return size; }
    std::optional<TPrintOptions> askPrintOptions() override { return printOptions; }
    void runBatchDialog(const QString &path) override { batches << path; }
    void closeWindow() override { closed = true; }
};

struct FakeDialogs : brixo::IFileDialogs {
    QStringList answers; // the next names chosen, in order
    QList<brixo::FileDialogOptions> opened, saved;
    QString openFile(const brixo::FileDialogOptions &o) override
    {
        opened << o;
        // Once answers runs out, each dialog returns an empty name.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString saveFile(const brixo::FileDialogOptions &o) override
    {
        saved << o;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString chooseFolder(const brixo::FileDialogOptions &) override { return QString(); }
};

struct FakeClipboard : TClipboardPort {
    QImage held;
    bool hasImage() const override { return !held.isNull(); }
    QImage image() const override { return held; }
    void setImage(const QImage &image) override { held = image; }
};

struct FakePrinter : TPrintPort {
    QList<QImage> jobs;
    QList<TPrintOptions> options;
    bool fail = false;
    void printPicture(const QImage &picture, const TPrintOptions &o) override
    {
        // With fail set, the call throws before recording anything, so a failed job leaves jobs
        // and options untouched.
        if (fail)
            throw TBrixoError(QStringLiteral("印刷できませんでした：fake"));
        jobs << picture;
        options << o;
    }
};

struct ControllerRig {
    RecorderView view;
    FakeDialogs dialogs;
    FakeClipboard clipboard;
    FakePrinter printer;
    QList<int> waits;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    // Declared last, so view, the fakes, waits and the scope already exist when context() takes
    // their addresses.
    TPagelensController controller{view, context()};

    TPagelensContext context()
    {
        TPagelensContext c;
        c.fileDialogs = &dialogs;
        c.clipboard = &clipboard;
        c.printer = &printer;
        // The pause is recorded instead of taken. A test sees each requested delay in milliseconds
        // and never actually waits.
        c.wait = [this](int ms) { waits << ms; };
        return c;
    }
};

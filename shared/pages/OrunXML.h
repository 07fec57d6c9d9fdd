#pragma once
// The handlers of the parts design page "ORUN.html": code checks, the target,
// pattern and material tables, type data and documents, start values,
// weights, hole information, bracket codes and the drawing requests.
#include "shared/drawing/QexDriver.h"
#include "shared/pages/FlashXML.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

// What the handlers need of the parts design screen.
class IOrunOwner {
public:
    virtual ~IOrunOwner() = default;
    // The code the screen was opened with, and whether it is an order code
    // (else a catalogue code).
    virtual QString StartCode() const = 0;
    virtual bool IsOrderCode() const = 0;
    // The page state the screen was opened with.
    virtual QString InputParts() const = 0;
    virtual QString StackPanel() const = 0;
    virtual QString Position() const = 0;
    // Puts the pointer where the drawing program's window will not hide it
    // (350 px right of the work window's left edge, 90 px above its bottom).
    virtual void PointForDrawing() {}
    // Empties the drawing window when one is open.
    virtual void BlankDrawWindow() {}
};

// The questions of a drawing request: the program's message box, a script
// in tests.
class IUserPrompt {
public:
    enum class Answer { Yes, No, SpecialEstimate, Closed };
    virtual ~IUserPrompt() = default;
    // A warning (else a question) with はい and いいえ, and 特注見積 when
    // offerSpecial.
    virtual Answer Ask(bool warning, const QString &text, bool offerSpecial) = 0;
    virtual void Inform(const QString &text) = 0;
};

struct THolesInfo {
    std::uint8_t Kind = 0;
    QString Params;
    int PrmCount = 0;
    QString Format;
    QString Values;
};
using THoleInfoRec = std::vector<THolesInfo>;

class TOrunXML : public TFlashXML {
public:
    TOrunXML();

    IOrunOwner *OwnerForm = nullptr;
    IUserPrompt *Prompt = nullptr;
    IQexDriver *Qex = nullptr; // the drawing programs
    bool PrintMode = false;
    TQexPrintData PrintData;
    int CheckResult = 0;
    QString DrawingFile;
    QString DxfFile;
    QString ResultCode;
    QString CheckedCode; // the code the last drawing request checked, drawn or not
    bool DxfMode = false;
    QString TypeInfo;
    bool Kapa1Flag = false;
    bool SkipDrawing = false;
    QString PeltInput;
    bool SpecialOrder = false;
    int SystemVersion = 0; // the system version number, for special jobs

    void BuildSimpleResponse(const QString &functionName, const QString &status, const QString &message,
                             const QString &sinacd = QString());
    bool BuildTableResponse(const QString &status);

    // The handlers, by function number; true when ResultXml is to be sent.
    bool ValidCheck(const QString &sinacd);
    bool TValCheck(const QString &sinacd);
    bool CheckCode(const QString &sinacd);
    bool MakeDrawing(const QString &sinacd);
    bool OwnerReset();
    bool GetTargetInfo(const QString &kind, const QString &seq, const QString &rodDefDir);
    bool GetTypeInfo(const QString &navicd);
    bool GetPattern(int functionNo, const QString &mountType);
    bool GetMaterial(const QString &partsId, const QString &codeName);
    bool CallPelt(const QString &inputParts);
    bool GetInitParam();
    bool CalcWeight(const QString &sinacd);
    bool GetHoleInfo(const QString &sinacd);
    // Bracket code to standard order code, and a changed standard code back.
    bool ConvPeltToStd(const QString &peltcode);
    bool ConvStdToPelt(const QString &catalogcd, const QString &peltcode);

protected:
    bool RunFunction(int functionNo) override;
    bool AnsweredItself() const override;

private:
    QString baseFolder() const;
    QString table(const QString &name) const;
    QString functionName() const;
    int runDrawing(const QString &sinacd);
    void makeDrawing(const QString &sinacd);

    int functionNo_ = -1;
    int targetKind_ = 0;
};

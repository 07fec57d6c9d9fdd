#pragma once
// The handlers of the bracket design page "PELT.html": the sensor, motor and
// cylinder masters and details, the bracket patterns, mount types, default
// values and attachments, target information, the bracket files, the plate
// limits, and the hand-over to a parts design screen.
#include "shared/pages/FlashXML.h"
#include "shared/records/BrixoRWFile.h"

#include <QString>
#include <QStringList>

// The work window as the bracket page reaches it.
class IPeltWorkLink {
public:
    virtual ~IPeltWorkLink() = default;
    // The next parts design screen's code is an order code (else a catalogue
    // code).
    virtual void SetIsOrderCode(bool orderCode) = 0;
    // A new parts design screen on the code with the page state handed over;
    // true when one opened (the work window refuses one beyond its limit).
    virtual bool OpenOrunForm(const QString &code, const QString &inputParts, const QString &stackPanel) = 0;
    // A new bracket design screen starting from the page state; true when one
    // opened.
    virtual bool OpenPeltForm(const QString &inputParts) = 0;
};

// What the handlers need of the bracket design screen.
class IPeltOwner {
public:
    virtual ~IPeltOwner() = default;
    // The page state the screen was opened with.
    virtual QString InputParts() const = 0;
    // The bracket files' folders and dialogs.
    virtual brixo::PartFileEnv PartFiles() const = 0;
    // After the hand-over to a parts design screen was answered: whether a
    // parts screen opened (only then may the bracket screen close).
    virtual void HandedOver(bool opened) { (void)opened; }
    // The bracket file the screen last saved or opened (empty: none yet); an
    // overwrite save proposes it, since the page never learns the path.
    virtual QString BracketFile() const { return {}; }
    virtual void SetBracketFile(const QString &path) { (void)path; }
};

class TPeltXML : public TFlashXML {
public:
    TPeltXML();

    QString CallCode;                     // the code last handed to a parts screen
    IPeltWorkLink *WorkWindow = nullptr;  // none: no screen opens
    IPeltOwner *DesignForm = nullptr;     // the screen that asked
    int TargetNo = 0;                     // chosen by the target information, for its answer

    // The table answer of ResultRows; status is the answer's status when
    // there are no rows. False, with ResultXml empty and the reason in
    // ErrorText, when no column list fits.
    bool MakeTableAnswer(const QString &status);
    void MakeSimpleAnswer(const QString &functionName, const QString &status, const QString &message);
    // The answer of ResultRows holding whole row elements (the limits).
    bool MakeRowsAnswer(const QString &status);

    // The handlers, by function number; true when ResultXml is to be sent
    // (an empty ResultXml sends an empty answer).
    bool GetSensorMaster(const QString &makercd, const QString &series, const QString &shapecd,
                         const QString &categoly, const QString &typecd);
    bool GetDetail(int functionNo, const QString &seq);
    bool GetMotorMaster(const QString &makercd, const QString &typecd, const QString &series, const QString &key2,
                        const QString &key3, const QString &key4, const QString &shapecd);
    bool GetCylinderMaster(const QString &makercd, const QString &typecd, const QString &shapecd, const QString &seq,
                           const QString &series, const QString &key4, const QString &stroke,
                           const QString &tubeDia);
    bool GetCenterCylDetail(const QString &seq, const QString &menType);
    bool GetTanmenCylDetail(const QString &seq, const QString &menType, const QString &rodDefDir);
    bool GetSensorPattern(int functionNo, const QString &mountType, const QString &baseType,
                          const QString &mainType, const QString &kakouType, const QString &last);
    bool GetPattern(int functionNo, const QStringList &keyParts);
    bool GetMaterial(const QString &partsId, const QString &codeName);
    // Never answered: the file dialog and the writing are the file layer's.
    void SaveBracketFile();
    // The open dialog's result (1 read, -9 cancelled, -1, -99, 0 no bracket
    // file), answered as a table of the first part.
    int OpenBracketFile();
    bool GetTargetInfo(const QString &kind, const QString &seq);
    bool GetMountType(int functionNo, const QString &mountType);
    bool GetDefaultValues(int functionNo, const QString &size, const QString &mainType);
    bool CallOrun(const QString &catalogcd, const QString &inputparts, const QString &stackpanel);
    bool GetMotorAttach(const QString &mountType);
    bool TValCheck(const QString &sinacd);
    bool GetCylinderAttach(const QString &mountType, const QString &mainType, const QString &faceType);
    bool GetMountRotate(const QString &mountType);
    bool GetTAtHeight(const QString &tVal);
    bool GetInitParam();
    bool CallPelt(const QString &inputparts);
    bool GetPlateFormLimit(const QString &matecd, const QString &tval);
    bool GetTLimit(const QString &prm, const QString &size);
    bool GetDLimit(const QString &seido, const QString &dia);
    bool GetHoleDia(const QString &prm, const QString &size);

protected:
    bool RunFunction(int functionNo) override;
    bool AnsweredItself() const override { return answered_; }

private:
    QString baseFolder() const;
    QString table(const QString &name) const;
    QString functionName() const;
    QString param(const char *name) const;
    brixo::PartFileEnv partFiles() const;
    // A limit refused or found nothing: the message, status "-1".
    bool refuseLimit(const QString &message);
    bool answerLimitRows();

    bool answered_ = false;   // the last handler sent its answer itself
    bool orunOpened_ = false; // the hand-over opened a parts screen
};

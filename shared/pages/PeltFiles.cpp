// The bracket page's design files: the design the page sends saved as a
// .bkt file, and a .bkt file's first part handed back to the page.
#include "shared/pages/PeltXML.h"

#include "platform/AnsiCodec.h"
#include "platform/Formats.h"
#include "shared/pages/PageAnswers.h"
#include "shared/records/BrixoBKT.h"
#include "shared/records/BrixoRWFile.h"
#include "shared/text/Clock.h"

#include <string>

namespace peltfiles {

// A one-byte field: the first character when it is one byte in CP932, zero
// otherwise (a half of a double-byte character would be no character).
std::uint8_t firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const std::string bytes = platform::ansi::encodeCut(QString(text.front()).toStdString(), 1);
    return bytes.empty() ? 0 : std::uint8_t(bytes[0]);
}

QString characterText(const brixo::Byte &field)
{
    if (field.get() == 0)
        return QString();
    return QString::fromStdString(platform::ansi::decode(std::string(1, field.ch())));
}

// The file-name part of a name the page proposes: the page never chooses a
// folder.
QString fileNamePart(const QString &name)
{
    return name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
}

} // namespace peltfiles

void TPeltXML::SaveBracketFile()
{
    using peltfiles::firstCharacter;
    const QDateTime now = (Clock ? *Clock : TClock::system()).now();
    const QString stamp = platform::FormatDateTime(QStringLiteral("yymmddhhnnss"), now);

    brixo::TPeltFILE file;
    file.PartCount.set(1);
    file.Parts.resize(1);
    brixo::TPeltParts &part = file.Parts.front();
    const auto text = [this](auto &field, const char *name) { field.setText(param(name)); };
    const auto character = [this](brixo::Byte &field, const char *name) {
        field.set(firstCharacter(param(name)));
    };

    QString savename = param("savename");
    if (savename.isEmpty())
        savename = QStringLiteral("PELT-") + platform::FormatDateTime(QStringLiteral("yymmdd-hhnnss"), now) +
                   QStringLiteral(".bkt");
    text(part.cust_cd, "cust_cd");
    part.savename.setText(savename);
    text(part.kind, "kind");
    text(part.processno, "processno");
    text(part.mseq, "mseq");
    text(part.keijo_no, "keijo_no");
    text(part.sinacd, "sinacd");
    text(part.catalogcode, "catalogcode");
    text(part.usermemo, "usermemo");
    text(part.mount_type, "mount_type");
    text(part.base_type, "base_type");
    character(part.main_type, "main_type");
    character(part.kakou_type, "kakou_type");
    character(part.seido_type, "seido_type");
    character(part.face_type, "face_type");
    text(part.matecd, "matecd");
    character(part.kotei_type, "kotei_type");
    character(part.direction, "direction");
    character(part.men_type, "men_type");
    text(part.cyl_direction, "cyl_direction");
    text(part.bkt_type, "bkt_type");
    text(part.t_val, "t_val");
    text(part.a_val, "a_val");
    text(part.b_val, "b_val");
    text(part.c_val, "c_val");
    const QString savedate = param("savedate");
    part.savedate.setText(savedate.isEmpty() ? stamp : savedate);
    part.UpdatedStamp.setText(stamp);
    character(part.rod_def_dir, "rod_def_dir");
    character(part.rib_type, "rib_type");
    part.PeltStatus.setCh('0');

    QString mode = param("mode");
    if (mode.isEmpty() && param("savename").isEmpty())
        mode = QStringLiteral("0");
    const bool asNew = mode == QStringLiteral("0");
    // An overwrite goes where the screen's last file lies; the page's
    // savename names no folder.
    QString name = peltfiles::fileNamePart(savename);
    if (!asNew && DesignForm && !DesignForm->BracketFile().isEmpty())
        name = DesignForm->BracketFile();
    brixo::TBrixoBKT bkt(partFiles());
    bkt.SetFileData(file);
    QString saved;
    if (bkt.SaveWithDialog(name, saved, asNew)) {
        if (DesignForm)
            DesignForm->SetBracketFile(saved);
        return;
    }
    // The page is never answered: a save that could not start is told here,
    // or the user would wait for a dialog that never comes.
    if (!bkt.ErrorText.isEmpty())
        throw brixo::PartFileError(bkt.ErrorText);
}

int TPeltXML::OpenBracketFile()
{
    using peltfiles::characterText;
    ResultRows.clear();
    brixo::TBrixoBKT bkt(partFiles());
    const int result = bkt.OpenWithDialog();
    if (result != brixo::kPartFileRead) {
        // A file that is missing or too large says so; the page shows it.
        if (ErrorText.isEmpty())
            ErrorText = bkt.ErrorText;
        MakeTableAnswer(QString::number(result));
        return result;
    }
    if (DesignForm)
        DesignForm->SetBracketFile(bkt.FileName);
    const brixo::TPeltParts &p = bkt.fileData().Parts.front();
    // The save name the page shows and saves again is the file's own name:
    // the stored one is the page's proposal, which the user may have changed
    // in the dialog or the file manager since.
    ResultRows << pageanswers::QuotedRow({p.cust_cd.text(),       brixo::namePartOf(bkt.FileName),
                                          p.reservedText1.text(), p.reservedText2.text(),
                                          p.kind.text(),          p.processno.text(),
                                          p.mseq.text(),          p.keijo_no.text(),
                                          p.sinacd.text(),        p.catalogcode.text(),
                                          p.usermemo.text(),      p.mount_type.text(),
                                          p.base_type.text(),     characterText(p.main_type),
                                          characterText(p.kakou_type), characterText(p.seido_type),
                                          characterText(p.face_type),  p.matecd.text(),
                                          characterText(p.kotei_type), characterText(p.direction),
                                          characterText(p.men_type),   p.cyl_direction.text(),
                                          p.bkt_type.text(),      p.t_val.text(),
                                          p.a_val.text(),         p.b_val.text(),
                                          p.c_val.text(),         p.savedate.text(),
                                          p.UpdatedStamp.text(),  characterText(p.rod_def_dir),
                                          characterText(p.rib_type)});
    MakeTableAnswer(QStringLiteral("0"));
    return result;
}

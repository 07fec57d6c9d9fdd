// The special-estimate list against the stand-in server over HTTPS: the
// seeded requests under the default conditions, their stored drawings, the
// cancellation and the drawing replacement as the server keeps them.
#include "tests/main/special/KikakugaiFixture.h"

#include "shared/sql/RemdbSql.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"

#include <QFileInfo>

namespace kikakugaitest {
namespace {

using platform::MessageAnswer;

// The list on a real session; the clock is the system's, as the seed's
// days are counted from today.
class KikakugaiServerRoad : public ListFixture {
protected:
    KikakugaiServerRoad() { session.open(standIn.sessionSettings()); }
    ~KikakugaiServerRoad() override { session.close(); }

    TKikakugaiListContext context() override
    {
        TKikakugaiListContext c = ListFixture::context();
        c.Sql = &session;
        c.Clock = nullptr;
        return c;
    }

    TKikakugaiListController &searched()
    {
        account.answers.push_back(loggedIn());
        list().FormActivate();
        return *ctrl;
    }

    int indexOf(const QString &number) const
    {
        for (int i = 0; i < int(ctrl->Rows().size()); ++i)
            if (ctrl->Rows()[std::size_t(i)].UKE_NO == number)
                return i;
        return -1;
    }

    // One value of the server's tables, as a client reads it.
    QString serverValue(const QString &statement, const QString &field)
    {
        const std::vector<TSqlRecordSet> sets = session.execute({statement}, {{field}});
        return sets.empty() || sets[0].Rows.isEmpty() ? QString() : sets[0].value(0, field);
    }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
};

TEST_F(KikakugaiServerRoad, TheUsersSeededRequestsListNewestFirstWithoutAnotherUsers)
{
    searched();
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(" | ").toStdString();
    QStringList numbers, statuses;
    for (const kikakugai::TListRow &row : ctrl->Rows()) {
        numbers << row.UKE_NO;
        statuses << row.STATUS;
    }
    // Statuses 8 and A are not asked for by default; 2601-0004's replaced
    // detail row does not show.
    EXPECT_EQ(numbers, (QStringList{"2601-0002", "2601-0003", "2601-0004", "2601-0005", "2601-0006", "2601-0007"}));
    EXPECT_EQ(statuses, (QStringList{"1", "2", "3", "5", "6", "7"}));
    EXPECT_EQ(view.result, "6件が一致しました");
    const kikakugai::TListRow &first = ctrl->Rows()[0];
    EXPECT_EQ(first.StatusName, "依頼中");
    EXPECT_EQ(first.CATALOGCODE, "SFA-S45C-D20-L1500");
    EXPECT_EQ(first.Ranges, "1, 2～9, 10～49");
    EXPECT_EQ(first.Bikou, "端面の面取りはC1 焼入れなし");
    EXPECT_EQ(first.AnsDay, "");
    EXPECT_EQ(ctrl->SelectedIndex(), 0);

    // All boxes: the discarded and saved ones too, still none of user2.
    TKikakugaiConditions all = view.conditions;
    all.Statuses.fill(true);
    view.conditions = all;
    ctrl->sbtnKensakuClick();
    EXPECT_EQ(ctrl->Rows().size(), 8u);
    EXPECT_EQ(indexOf("2601-0010"), -1);
    EXPECT_EQ(ctrl->Rows()[std::size_t(indexOf("2601-0009"))].StatusName, "回答済");

    // A management key holding a quote finds nothing and breaks nothing.
    all.KanriKey = QStringLiteral("ER' OR '1'='1");
    view.conditions = all;
    ctrl->sbtnKensakuClick();
    EXPECT_TRUE(ctrl->Rows().empty());
    EXPECT_EQ(view.result, "0件が一致しました");
}

TEST_F(KikakugaiServerRoad, TheStoredDrawingsComeDownAsTheyWereSent)
{
    searched();
    const kikakugai::TListRow &pdfRow = ctrl->Rows()[std::size_t(indexOf("2601-0002"))];
    const QString pdf = root + "/drawing.pdf";
    ASSERT_TRUE(ctrl->DownloadDrawing(pdfRow.SEQ, pdf));
    const QByteArray bytes = testsupport::readFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF-1.4\n"));
    EXPECT_TRUE(bytes.endsWith("%%EOF\n"));
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("SPECIALORDERDRAWING"));

    // A TIFF drawing starts its viewer with the file.
    ctrl->lvERListSelectItem(indexOf("2601-0005"));
    ctrl->sbtnPreviewClick();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][2], "/YOKO");
    EXPECT_TRUE(testsupport::readFile(started[0][1]).startsWith(QByteArray("II*\0", 4)));
}

TEST_F(KikakugaiServerRoad, AnAdministratorsCancellationIsKeptWithItsCommentAndHistory)
{
    setAdmin(true);
    searched();
    ctrl->lvERListSelectItem(indexOf("2601-0003"));
    view.inputs.push_back(QStringLiteral("お客様の依頼で取消"));
    ctrl->btnCancelClick();
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(serverValue("SELECT STATUS FROM BRIXO_ER_LIST WHERE UKE_NO = '2601-0003'", "STATUS"), "9");
    EXPECT_EQ(
        serverValue("SELECT USER_MEMO FROM BRIXO_ER_DETAIL WHERE UKE_NO = '2601-0003' AND DELFLG = '0'", "USER_MEMO"),
        "お客様の依頼で取消");
    EXPECT_EQ(serverValue("SELECT REVISION FROM BRIXO_ER_REV WHERE UKE_NO = '2601-0003' ORDER BY SEQ DESC", "REVISION"),
              "依頼取消：お客様の依頼で取消");

    // The next search shows it as cancelled.
    ctrl->sbtnKensakuClick();
    EXPECT_EQ(ctrl->Rows()[std::size_t(indexOf("2601-0003"))].StatusName, "取消");
}

TEST_F(KikakugaiServerRoad, ReplacementWritesOnlyWhereTheDrawingHeaderExists)
{
    setAdmin(true);
    searched();
    QByteArray tiff("II*\0", 4);
    tiff += QByteArray(64, '\x5a');
    files.open = root + "/replacement.tif";
    testsupport::writeFile(files.open, tiff);

    // 2601-0005 is registering: no drawing header yet, nothing is written.
    ctrl->lvERListSelectItem(indexOf("2601-0005"));
    const QString before5 = serverValue("SELECT length(DRAWDATA) N FROM BRIXO_ER_DETAIL WHERE SEQ = 6", "N");
    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->btnSasikaeClick();
    EXPECT_EQ(messageTexts().last(), "BRIXO_DRAWH.SIANCD = T1-SFA-26010005 該当データがありません");
    EXPECT_EQ(serverValue("SELECT length(DRAWDATA) N FROM BRIXO_ER_DETAIL WHERE SEQ = 6", "N"), before5);

    // 2601-0006 is registered: the detail and the header take the file.
    const int registered = indexOf("2601-0006");
    ctrl->lvERListSelectItem(registered);
    ui.queueAnswer(MessageAnswer::Yes);
    ctrl->btnSasikaeClick();
    EXPECT_EQ(messageTexts().last(), "図面差し替えを完了しました");
    const QString seq = ctrl->Rows()[std::size_t(registered)].SEQ;
    EXPECT_EQ(serverValue("SELECT DRAW_KIND FROM BRIXO_ER_DETAIL WHERE SEQ = " + seq, "DRAW_KIND"), "4");
    EXPECT_EQ(serverValue("SELECT DRAW_KIND FROM BRIXO_DRAWH WHERE SINACD = 'T1-SFC-26010006'", "DRAW_KIND"), "4");
    const QString back = root + "/back.tif";
    ASSERT_TRUE(ctrl->DownloadDrawing(seq, back));
    EXPECT_EQ(testsupport::readFile(back), tiff);
    EXPECT_EQ(serverValue("SELECT REVISION FROM BRIXO_ER_REV WHERE UKE_NO = '2601-0006' ORDER BY SEQ DESC", "REVISION"),
              "図面差し替え実行：田中 次郎");
}

} // namespace
} // namespace kikakugaitest

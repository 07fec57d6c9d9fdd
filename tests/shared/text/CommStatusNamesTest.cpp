/*
 * Table-driven tests for three lookups that turn short codes into Japanese display labels. Each
 * table row holds the input codes and the expected label. A parameterised test runs every row and
 * streams the inputs on failure, so the failing row can be identified. An empty expected label
 * marks input that the lookup does not know.
 */
#include "shared/text/CommStatusNames.h"

#include <gtest/gtest.h>

namespace {

// One estimate status code, with the label expected for the admin view and for the user view.
struct EstimateCase {
    const char *code;
    const char *admin;
    const char *user;
};

class EstimateStatusTable : public ::testing::TestWithParam<EstimateCase> {};

// Only the first character decides, as the row 5X shows by matching 5. The user view merges
// states: codes 0 to 3 share one user label, and 4, 5, 6 and A share another.
TEST_P(EstimateStatusTable, NamesByTheFirstCharacter)
{
    const auto &c = GetParam();
    EXPECT_EQ(GetEstimateStatusName(QString::fromUtf8(c.code), true), QString::fromUtf8(c.admin)) << c.code;
    EXPECT_EQ(GetEstimateStatusName(QString::fromUtf8(c.code), false), QString::fromUtf8(c.user)) << c.code;
}

// The last six rows cover unknown input: lower-case a, B, the empty string, a leading space and a
// full-width digit give empty labels in both views.
INSTANTIATE_TEST_SUITE_P(Codes, EstimateStatusTable,
                         ::testing::Values(EstimateCase{"0", "未完成", "依頼中"}, EstimateCase{"1", "受付中", "依頼中"},
                                           EstimateCase{"2", "見積中", "依頼中"}, EstimateCase{"3", "再見積", "依頼中"},
                                           EstimateCase{"4", "回答済", "回答済"}, EstimateCase{"5", "登録中", "回答済"},
                                           EstimateCase{"6", "登録済", "回答済"}, EstimateCase{"7", "不可", "不可"},
                                           EstimateCase{"8", "破棄", "破棄"}, EstimateCase{"9", "取消", "取消"},
                                           EstimateCase{"A", "保存済", "回答済"},
                                           EstimateCase{"5X", "登録中", "回答済"}, EstimateCase{"a", "", ""},
                                           EstimateCase{"B", "", ""}, EstimateCase{"", "", ""},
                                           EstimateCase{" 1", "", ""}, EstimateCase{"１", "", ""}));

// The kbn and status codes together select an order label.
struct OrderCase {
    const char *kbn;
    const char *status;
    const char *name;
};

class OrderStatusTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderStatusTable, Names)
{
    const auto &c = GetParam();
    EXPECT_EQ(GetOrderStatusName(QString::fromUtf8(c.kbn), QString::fromUtf8(c.status)), QString::fromUtf8(c.name))
        << c.kbn << "/" << c.status;
}

// kbn must match exactly, so 22 and 042 give empty. Each kbn has its own set of statuses: status 2
// has a label under 022 but not under 032, and status 0 has one under 022 only.
INSTANTIATE_TEST_SUITE_P(Codes, OrderStatusTable,
                         ::testing::Values(OrderCase{"022", "0", "受注"}, OrderCase{"022", "1", "受注"},
                                           OrderCase{"022", "4", "受注"}, OrderCase{"022", "2", "取消"},
                                           OrderCase{"022", "3", "取消"}, OrderCase{"022", "5", ""},
                                           OrderCase{"032", "1", "出荷"}, OrderCase{"032", "4", "出荷"},
                                           OrderCase{"032", "2", ""}, OrderCase{"032", "0", ""},
                                           OrderCase{"22", "0", ""}, OrderCase{"042", "1", ""},
                                           OrderCase{"022", "", ""}, OrderCase{"", "", ""}));

// kind selects how code is judged, and name is the expected label.
struct CodeKindCase {
    const char *kind;
    const char *code;
    const char *name;
};

class CodeKindTable : public ::testing::TestWithParam<CodeKindCase> {};

TEST_P(CodeKindTable, Names)
{
    const auto &c = GetParam();
    EXPECT_EQ(GetCodeKindName(QString::fromUtf8(c.kind), QString::fromUtf8(c.code)), QString::fromUtf8(c.name))
        << c.kind << "/" << c.code;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CodeKindTable,
                         ::testing::Values(CodeKindCase{"6", "B1-12345", "ナビ短"}, CodeKindCase{"8", "QEX-1", "ナビ短"},
                                           CodeKindCase{"6", "KAPA1-TFMB", "ｶﾊﾟﾜﾝ"}, CodeKindCase{"8", "K1-X", "ｶﾊﾟﾜﾝ"},
                                           CodeKindCase{"6", "TFMB10-100", "規格品"}, CodeKindCase{"6", "", "規格品"},
                                           CodeKindCase{"6", "b1-12345", "規格品"}, CodeKindCase{"8", "B1", "規格品"},
                                           CodeKindCase{"5", "KAPA1-TFMB", "??"}, CodeKindCase{"5", "B1-1", "??"},
                                           CodeKindCase{"", "B1-1", "??"}, CodeKindCase{"66", "B1-1", "??"}));

} // namespace

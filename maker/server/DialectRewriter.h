#pragma once
// Turns the Oracle-flavoured statements the programs send into statements
// SQLite runs against the stand-in's schema:
//  - "X.NEXTVAL" becomes nextval('X') (a sequences table stands behind it);
//  - the database link "@LINK_CHAIN" and the schema prefixes "ASSYUSER." and
//    "QEXWEB." are dropped, as is the package name "brixo_calcprice_pkg.";
//  - SYSDATE becomes sysdate(), a Julian day, so "SYSDATE - 12" still means
//    twelve days earlier (every DATE column holds Julian days);
//  - a "ROWNUM = 1", "ROWNUM <= n" or "ROWNUM < n" condition becomes a LIMIT
//    of its query level;
//  - "SELECT ASSY_AUTH(id, pw)" without FROM, a table-valued call, becomes a
//    query on the account view that always answers one row.
// TO_CHAR, TO_DATE, NVL, ZOR_ENCRYPT and the price function are SQL functions
// of the connection; case-sensitive LIKE is a connection setting. Everything
// else passes unchanged: the authorizer, not this rewriter, guards the tables.
#include <string>
#include <string_view>

namespace maker {

std::string rewriteOracleSql(std::string_view sql);

} // namespace maker

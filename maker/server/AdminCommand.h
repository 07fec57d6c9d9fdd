#pragma once
// What the maker's staff do by hand, as sub-commands of the server program:
//   list                              special-order requests, newest first
//   status UKE_NO CODE                move a request (2, 4, 5, 6 or 7)
//   answer UKE_NO NAME=VALUE...       write answer columns of its detail row
//   add-customer CODE NAME [PLANT]
//   add-user LOGINID CUSTOMER_CODE USER_CODE NAME [DEPT [TEL [FAX [EMAIL]]]]
//                                     (the password is read from standard input)
#include <iosfwd>
#include <string>
#include <vector>

namespace maker {

class MakerDatabase;

// Returns the exit code; messages go to out and err.
int runAdminCommand(MakerDatabase &db, const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                    std::ostream &err);

} // namespace maker

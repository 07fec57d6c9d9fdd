#pragma once
// What the maker's staff do by hand, as sub-commands of the server program:
//   list                              special-order requests, newest first
//   show UKE_NO                       one request, its current detail and revisions
//   status UKE_NO CODE                move a request (2, 4, 5, 6 or 7): 2 also adds
//                                     the maker's estimate part; 4, 5 and 6 need an
//                                     answer with a range-1 price; 6 registers the
//                                     "T1-" order code and its drawing; 7 marks the
//                                     answer as one that cannot be made
//   answer UKE_NO NAME=VALUE...       write answer columns of its detail row (numbers
//                                     of 0 or more, ship days YYYYMMDD, texts within
//                                     the record's widths, line breaks as byte 1)
//   add-customer CODE NAME [PLANT]
//   add-user LOGINID CUSTOMER_CODE USER_CODE NAME [DEPT [TEL [FAX [EMAIL]]]]
//                                     (the password is read from standard input)
//   offer-version NUMBER              the version file the site serves offers this
//                                     version (its first line; 2.01 is 2010); its
//                                     installer addresses stay
#include <iosfwd>
#include <string>
#include <vector>

namespace maker {

class MakerDatabase;

// Returns the exit code; messages go to out and err. versionFile: the file
// the site serves as the maker's version file.
int runAdminCommand(MakerDatabase &db, const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                    std::ostream &err, const std::string &versionFile = {});

} // namespace maker

#pragma once
// The stand-in drawing programs' view of a part: the shape file of its type,
// the code's items, and the check of the code against the shape's ranges.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qex {

struct Dimension {
    QString key;
    QString label;
    double min = 0;
    double max = 0;   // standard up to here
    double limit = 0; // made as a special part up to here
    QStringList values; // a list of allowed values instead of a range
};

struct Bearing {
    double bore = 0, outer = 0, width = 0;
};

struct Shape {
    QString type;
    QString outline; // shaft, plate, block, gear, bearing
    QString name;
    QStringList materials;
    QList<Dimension> dims;
    QMap<QString, Bearing> bearings;
};

// The maker's result codes the stand-ins give.
enum Result : int {
    kWithinStandard = 0,
    kDuplicateParameter = 1,
    kSpecialOffered = 5,
    kNoShape = 6,
    kNoJobFile = 7,
    kNoJobName = 8,
    kJobAccess = 9,
    kNotIni = 10,
    kNoSize = 12,
    kNoCopy = 13,
    kNoCode = 14,
    kNoVersion = 15,
    kNoCatalogCode = 16,
    kNoDimFlag = 17,
    kBothSwitches = 18,
    kNoSwitch = 19,
    kShapeUnreadable = 20,
    kPdfFailed = 21,
    kNotOffered = 101,
};

struct CheckOutcome {
    int result = kWithinStandard;
    QString message;              // first line of "pdf.msg" for code 5
    QMap<QString, QString> items; // dimension key -> value as written
    Shape shape;
};

// The shape file of a type below the folder of the programs:
// <first letter>/<type>/parts_<type>.xml. kNoShape when there is none,
// kShapeUnreadable when it cannot be read.
int LoadShape(const QString &programFolder, const QString &type, Shape &shape);

// Checks a catalogue code (TYPE-MATERIAL-items, add-on options after them).
CheckOutcome CheckCode(const QString &programFolder, const QString &code);

} // namespace qex

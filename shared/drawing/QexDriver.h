#pragma once
// The job of the maker's drawing programs, and what the design pages'
// handlers need of the driver that runs them (TQexInterMan; a fake in tests).
#include <QString>

// One drawing, DXF or check job; the names are the job file's keys. Texts
// longer than their capacity are cut when the job is written.
struct TQexPrintData {
    QString SIZE;        // 2: paper size
    QString COPY;        // 4: copies
    int TIMEOUT = 0;     // milliseconds, kept in the record only
    QString FORMAT;      // 1: output format flag
    QString TEMP_PATH;   // 128: folder for the outputs
    QString DXF;         // 3: "ON" or "OFF"
    QString SINACD;      // 128: order code (catalogue code for a catalogue-code job)
    QString SINANAME;    // 160: product name
    QString USER_SINANM; // 80: customer's part name
    QString USER_SINACD; // 74: customer's drawing number
    QString TOKUNAME;    // 30: company name on the drawing
    QString DRAFT;       // 10: drafter
    QString DESIGN;      // 10: designer
    QString CHECK;       // 10: checker
    QString SURYO;       // 5: quantity
    QString BUBAN;       // 4: part number
    QString ZAISITU;     // 80: material
    QString NETUSHORI;   // 60: heat treatment
    QString MENSHORI;    // 70: surface treatment
    QString VER;         // 15: program version
    QString COMMENT;     // 200
    QString CATALOGNO;   // 255: catalogue code
    QString DIMFLG;      // 3: dimension flag
    QString KIKAKUFLG;   // 3: standard flag
    QString KETAOVER;    // 80: the order code, or the note for one of 75 characters or more
    QString WEIGHT;      // 5: weight in grams
};

class IQexDriver {
public:
    virtual ~IQexDriver() = default;

    // The job the next run writes.
    virtual TQexPrintData &PrintData() = 0;
    // Checks an order code; 0 when it lies within the catalogue's standard.
    virtual int RunCheck(const QString &orderCode) = 0;
    // Makes the drawing (PDF); 0 when it was made.
    virtual int RunPrint(const QString &orderCode, const QString &catalogCode, bool formatFlag) = 0;
    // Switches DXF on for this driver, then runs the print.
    virtual int RunDxf(const QString &orderCode, const QString &catalogCode, bool formatFlag) = 0;
    // The output named in the result files; empty when there is none.
    virtual QString GetPdfName() = 0;
    virtual QString GetDxfName() = 0;
    // The message of the last run, read after every run.
    virtual QString LastMessage() const = 0;
};

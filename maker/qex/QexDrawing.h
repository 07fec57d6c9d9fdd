#pragma once
// The stand-in's outputs: the part's outline from its dimensions, drawn into
// a PDF with the drawing-title fields, and the same outline as a text DXF.
#include "maker/qex/QexShape.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

namespace qex {

// One stroke of the outline in millimetres: a rectangle or a circle (its
// bounding square).
struct Stroke {
    bool circle = false;
    QRectF box;
};

// The outline of a checked part: a front view and a side view side by side.
QList<Stroke> Outline(const CheckOutcome &part);

// The job's texts by key name ("SINACD", "TOKUNAME", ...).
using JobFields = QMap<QString, QString>;

bool WritePdf(const QString &path, const JobFields &job, const CheckOutcome &part, const QList<Stroke> &outline);
bool WriteDxf(const QString &path, const JobFields &job, const QList<Stroke> &outline);

} // namespace qex

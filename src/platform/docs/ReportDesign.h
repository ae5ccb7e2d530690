#pragma once

#include "platform/docs/DocumentModel.h"

#include <QList>
#include <QString>

// A report designer's page in place of the designer runtime: labels placed in twips (1/1440 in)
// from the corner of the detail section, which lies inside the designer's margins. One record
// gives one page; the labels are drawn as borderless text boxes through the document layer.
constexpr double pointsFromTwips(double twips)
{
    return twips / 20.0;
}

struct DesignLabel
{
    QString name; // "Label1"...
    int left = 0; // twips
    int top = 0;
    int width = 0;
    int height = 0;
    QString fontName;
    double fontSize = 8.25; // points
    bool bold = false;
    Alignment alignment = Alignment::Left;
    QString caption;
};

struct ReportDesign
{
    QString name; // "CONVO1"...
    int leftMargin = 1440; // twips
    int topMargin = 1440;
    QList<DesignLabel> labels;

    const DesignLabel *label(const QString &labelName) const; // found without regard to case
    DesignLabel *label(const QString &labelName);
};

// One A4 portrait page with every label of the design where the design places it.
Document designPage(const ReportDesign &design);

#pragma once

#include "platform/docs/DocumentModel.h"
#include "platform/kannada/KannadaFonts.h"

#include <QTest>
#include <optional>

// Reading a typed certificate back: its text runs with their formats, in document order.
namespace DocumentRuns {

// Every text run of the main text with its paragraph, in document order.
struct TypedRun
{
    int paragraph = 0;
    QString text;
    CharFormat format;
    ParagraphFormat paragraphFormat;
};

inline QList<TypedRun> typedRuns(const Document &doc)
{
    QList<TypedRun> runs;
    for (int i = 0; i < doc.blocks.size(); ++i) {
        const auto *p = std::get_if<Paragraph>(&doc.blocks[i]);
        if (!p)
            continue;
        for (const Run &run : p->runs)
            if (run.kind == RunKind::Text)
                runs.append({i, run.text, run.format, p->format});
    }
    return runs;
}

inline const Paragraph &paragraphAt(const Document &doc, int i)
{
    return std::get<Paragraph>(doc.blocks[i]);
}

// The one run with this text; fails the test when there is none or more.
inline std::optional<TypedRun> runWith(const Document &doc, const QString &text)
{
    std::optional<TypedRun> found;
    for (const TypedRun &run : typedRuns(doc))
        if (run.text == text) {
            if (found) {
                QTest::qFail(qPrintable(QStringLiteral("two runs read ") + text), __FILE__, __LINE__);
                return std::nullopt;
            }
            found = run;
        }
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no run reads \"") + text + QLatin1Char('"')), __FILE__, __LINE__);
    return found;
}

inline bool hasText(const Document &doc, const QString &text)
{
    for (const TypedRun &run : typedRuns(doc))
        if (run.text.contains(text))
            return true;
    return false;
}

// Kannada fonts are not free: a test machine without them prints in a free face instead.
inline Document withFreeKannadaFaces(Document doc)
{
    const auto swap = [](CharFormat &f) {
        if (!KannadaFonts::isInstalled(f.fontName)
            && (f.fontName == QLatin1String(KannadaFonts::brh) || f.fontName == QLatin1String(KannadaFonts::nudi)))
            f.fontName = QStringLiteral("DejaVu Sans");
    };
    for (Block &block : doc.blocks)
        if (auto *p = std::get_if<Paragraph>(&block)) {
            swap(p->markFormat);
            for (Run &run : p->runs)
                swap(run.format);
        }
    return doc;
}

} // namespace DocumentRuns

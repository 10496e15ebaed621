#pragma once

#include <QString>

// The page resources of the program: the two page templates, the six
// strategy pages and their pictures, compiled into the program from
// res/pages. A resource is named by its number, as the views ask for it.
//
// Pages refer to the program's own resources with addresses of the form
// "res://{EXENAME}/" + path; PreparePageBody maps them to "qrc:/" + path,
// where the pictures live ("/IMAGE/252.svg" and so on).
namespace PageResources {

inline constexpr int kStrategyTemplate = 138;
inline constexpr int kTrendsTemplate = 179;
inline constexpr int kFirstStrategyPage = 139;
inline constexpr int kLastStrategyPage = 144;

// Resource path (":/pages/...") of a page resource number; empty when the
// program has no page of that number.
QString PageResourcePath(int resourceNumber);
// The same as an address a web view loads ("qrc:/pages/..."); empty when
// there is no such page. The page resources are registered from then on.
QString PageResourceUrl(int resourceNumber);
// Resource path (":/IMAGE/252.svg") of a strategy picture number; empty when
// there is none.
QString PictureResourcePath(int pictureNumber);

// Reads the page resource as UTF-8 text, white space trimmed at both ends,
// into text. Returns the resource's size in bytes, 0 (text empty) when the
// resource is missing.
qsizetype LoadTextResource(int resourceNumber, QString& text);

// What a web view puts into its page's body for a page text: when the text
// holds "<body>" and, after it, "</body>" (ignoring case), only what stands
// between them, entity-decoded; otherwise the text as it is. Then every
// "res://{EXENAME}/" becomes "qrc:/" and every other "{EXENAME}" the
// program's path.
QString PreparePageBody(const QString& html, const QString& programPath);

} // namespace PageResources

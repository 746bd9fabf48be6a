#pragma once

#include "data/DateRange.h"
#include "data/GridModel.h"
#include "data/ReportTemplate.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <optional>

class QPagedPaintDevice;
class TDM_frm;

// What a list screen asks to print: its template in rm/, its title and the
// texts of the template's named objects.
//
//   ReportRequest(u"kucun.rmf"_s, u"库存报表"_s).company(dm, u"Memo16"_s).printDate(dm, u"Memo17"_s)
struct ReportRequest
{
    ReportRequest(QString templateName, QString title) : templateName(std::move(templateName)), title(std::move(title))
    {}

    QString templateName;              // file name in rm/ of the home folder
    QString title;                     // the report's title ([Title] in the template)
    QMap<QString, QString> texts;      // named text objects
    bool refuseOrdinaryStaff = true;   // list printing is closed to "普通职员"

    ReportRequest &set(const QString &object, const QString &text);
    ReportRequest &company(const TDM_frm &dm, const QString &object);     // UserUnitName
    ReportRequest &printDate(const TDM_frm &dm, const QString &object);   // "打印日期：" + TodayText
    ReportRequest &range(const QString &object, const DateRange &range, const QLocale &locale = QLocale());
    ReportRequest &allowOrdinaryStaff()
    {
        refuseOrdinaryStaff = false;
        return *this;
    }
};

// A list laid out on pages by a template: the template's text objects, the
// list's visible columns as a table with its titles, and its footer row.
class ListReport
{
public:
    // `rows` may be null for a report made of text objects only.
    ListReport(ReportTemplate reportTemplate, QString title, GridModel *rows);

    // The text of a named object, shown as given.
    void setText(const QString &object, const QString &text);
    QString text(const QString &object) const;
    // A value for [name] in the template's texts.
    void setVariable(const QString &name, const QString &value);

    const ReportTemplate &reportTemplate() const { return m_template; }
    QString title() const { return m_title; }
    QPageLayout pageLayout() const { return m_template.pageLayout(); }

    // Paints every page on the device with the device's page layout; returns
    // the number of pages.
    int render(QPagedPaintDevice &device) const;
    // A PDF file, replaced only when complete.
    bool savePdf(const QString &path, const QPageLayout &layout, QString *error = nullptr) const;
    bool savePdf(const QString &path, QString *error = nullptr) const { return savePdf(path, pageLayout(), error); }

private:
    QString expand(const QString &text, int page, int pages) const;

    ReportTemplate m_template;
    QString m_title;
    QPointer<GridModel> m_rows;
    QHash<QString, QString> m_texts;       // by lower-case object name
    QHash<QString, QString> m_variables;   // by lower-case name
};

// The printing routine of a list screen up to the preview: refuses ordinary
// staff (when asked), finds rm/<template> in the home folder ("没有找到报表文件 "
// + its path when missing), reads it and fills its texts. The variables
// [UserUnitName], [TodayText] and [userunit.<column>] (the company table) are
// available to the template. nullopt after a message.
std::optional<ListReport> prepareReport(const TDM_frm &dm, GridModel *rows, const ReportRequest &request);

// Where a template lives.
QString reportTemplatePath(const TDM_frm &dm, const QString &templateName);

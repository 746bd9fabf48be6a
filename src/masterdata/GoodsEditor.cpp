/*
 * Drives the new-goods and edit-goods dialogs over the spinfo, chanpinpic and sptype tables. The
 * factory functions fill the first form. save checks the typed form in a fixed order, then writes
 * the goods, its pending pictures and the extra prices through one Transaction. discard or the
 * destructor clean up after a new goods. Messages go to Dialogs, and DbError failures are shown
 * through showDbError. m_code, m_mode and m_finished are shared by every step: pictures are named
 * and filed under m_code, and m_finished decides whether copied picture files are removed.
 */
#include "masterdata/GoodsEditor.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "masterdata/GoodsCatalog.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <cmath>

namespace {

const QString kRateTooHigh = QStringLiteral("折扣不能大于 1");
// save writes these into empty limit fields before convert parses them, so an empty top becomes
// 1000000 and an empty bottom becomes 0.
const QString kDefaultTop = QStringLiteral("1000000");
const QString kDefaultBottom = QStringLiteral("0");

// Builds the fallback text that typed.refusal receives for a price or rate that does not parse;
// limits use their own integer wording instead.
QString notANumber(const QString &text)
{
    return QStringLiteral("“%1”不是有效的数值！").arg(text);
}

}

GoodsEditor::GoodsEditor(TDM_frm &dm, Dialogs &dialogs, Mode mode) : m_dm(dm), m_dialogs(dialogs), m_mode(mode)
{
    // Refusals raised inside the price model reach the user through the same Dialogs object as
    // every other message of the editor.
    m_prices.setRefusalHandler([this](const QString &text) { m_dialogs.warning(text); });
}

GoodsEditor::~GoodsEditor()
{
    // A new goods left without "保存" or "放弃" leaves no copies behind.
    if (m_mode == Mode::New && !m_finished) {
        for (const QString &file : std::as_const(m_copiedFiles))
            QFile::remove(file);
    }
}

std::unique_ptr<GoodsEditor> GoodsEditor::forNew(TDM_frm &dm, Dialogs &dialogs, const QString &category)
{
    // The constructor is private, so std::make_unique cannot reach it and the object is created
    // with new inside the class's own scope.
    std::unique_ptr<GoodsEditor> e(new GoodsEditor(dm, dialogs, Mode::New));
    e->m_category = category;
    // This code is only shown. save draws a code again inside its transaction and stores that one,
    // so the stored code can differ from the one shown here.
    e->m_code = dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("spinfo"), QStringLiteral("CP"));
    GoodsForm &f = e->m_initial;
    f.code = e->m_code;
    // A new goods starts as counted, with zero prices and with zero rates in the same text form
    // the rate fields use.
    f.kind = GoodsKind::counted();
    f.purchasePrice = QStringLiteral("0");
    f.referencePrice = QStringLiteral("0");
    f.discount = rateText(0);
    f.commission = rateText(0);
    return e;
}

std::unique_ptr<GoodsEditor> GoodsEditor::forEdit(TDM_frm &dm, Dialogs &dialogs, const QString &code)
{
    std::unique_ptr<GoodsEditor> e(new GoodsEditor(dm, dialogs, Mode::Edit));
    // An empty code skips the read. An empty or unknown code returns an editor with a blank
    // m_initial and an empty m_code, so savePicture later refuses and showPrices starts with no
    // rows.
    const std::optional<GoodsRecord> g = code.isEmpty() ? std::nullopt : GoodsRecord::read(dm, code);
    if (!g)
        return e;
    e->m_code = g->code;
    e->m_category = g->category;
    GoodsForm &f = e->m_initial;
    f.code = g->code;
    f.name = g->name;
    f.pinyin = g->pinyin;
    f.model = g->model;
    f.spec = g->spec;
    f.description = g->description;
    f.unit = g->unit;
    f.purchasePrice = numberText(g->purchasePrice);
    f.referencePrice = numberText(g->referencePrice);
    f.remark = g->remark;
    f.barcode = g->barcode;
    f.kind = g->kind;
    f.commission = rateText(g->commission);
    f.discount = rateText(g->discount);
    // The limit fields stay empty for goods whose stock is not counted. save writes 0 and 0 for
    // such goods whatever the fields hold.
    if (g->kind != GoodsKind::notCounted()) {
        f.top = QString::number(g->top);
        f.bottom = QString::number(g->bottom);
    }
    return e;
}

QString GoodsEditor::pinyinFor(const QString &name) const
{
    return m_dm.PinyinInitials(name);
}

QString GoodsEditor::numberText(double value)
{
    // The 'f' format never switches to exponent notation, so 10000000.0 gives "10000000" rather
    // than "1e+07".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString GoodsEditor::rateText(double value)
{
    // The sign is removed here and added back as parentheses at the end, so the digits are built
    // from the absolute value only.
    const Money m = Money::fromDouble(std::fabs(value));
    QString plain = m.toString(4);
    // Chops trailing zeros but keeps at least two decimals. For "1234.5000" (dot at 4, size 9):
    // 9−4=5 chop, 8−4=4 chop, 7−4=3 stop, leaving "1234.50".
    while (plain.endsWith(QLatin1Char('0')) && plain.size() - plain.indexOf(QLatin1Char('.')) > 3)
        plain.chop(1);
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(dot);
    // Inserts commas from the right every three digits. For "1234567": i=4 gives "1234,567", then
    // i=1 gives "1,234,567"; i=−2 ends the loop.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString s = whole + plain.mid(dot);
    // A negative value is wrapped only when its Money form is not zero, so -1234.5 gives
    // "(1,234.50)" while a value that becomes zero as Money shows without parentheses.
    return value < 0 && !m.isZero() ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

void GoodsEditor::showDbError(const QString &message) const
{
    m_dialogs.error(QStringLiteral("发生错误: ") + message);
}

// Rates are shown as ",0.00;(,0.00)"; an empty field is 0.
std::optional<GoodsField> GoodsEditor::checkRates(const GoodsForm &form, Values &values) const
{
    // The members are references, so assigning r.value writes straight into the caller's Values.
    struct Rate
    {
        const QString &text;
        double &value;
        GoodsField field;
    };
    for (const Rate &r : {Rate{form.commission, values.commission, GoodsField::Commission},
                          Rate{form.discount, values.discount, GoodsField::Discount}}) {
        QString t = r.text.trimmed();
        bool negative = false;
        // Accepts the form rateText produces for negatives. "(0.5)" parses as -0.5 and is then
        // refused by the negative check below.
        if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
            negative = true;
            t = t.mid(1, t.size() - 2);
        }
        Money m;
        if (!t.isEmpty()) {
            const Money::Typed typed = Money::parseTyped(t, Money::TypedRule::amount());
            if (!typed.ok()) {
                m_dialogs.warning(typed.refusal(notANumber(r.text.trimmed())));
                return r.field;
            }
            m = typed.value;
        }
        if (negative)
            m = -m;
        // The upper bound is fromUnits(Money::Scale), the same whole unit the limit conversion
        // divides by. Anything above it is refused before the sign check.
        if (m > Money::fromUnits(Money::Scale)) {
            m_dialogs.warning(kRateTooHigh);
            return r.field;
        }
        if (m.isNegative()) {
            m_dialogs.warning(QStringLiteral("折扣不能小于 0"));
            return r.field;
        }
        r.value = m.toDouble();
    }
    return std::nullopt;
}

// The conversions of the insert and update: prices as numbers, limits as
// whole numbers (0 and 0 for goods whose stock is not counted).
std::optional<GoodsField> GoodsEditor::convert(const GoodsForm &form, Values &values) const
{
    struct Price
    {
        const QString &text;
        double &value;
        GoodsField field;
    };
    for (const Price &p : {Price{form.purchasePrice, values.purchasePrice, GoodsField::PurchasePrice},
                           Price{form.referencePrice, values.referencePrice, GoodsField::ReferencePrice}}) {
        const QString t = p.text.trimmed();
        const Money::Typed typed = Money::parseTyped(t, Money::TypedRule::amount());
        if (!typed.ok()) {
            m_dialogs.warning(typed.refusal(notANumber(t)));
            return p.field;
        }
        p.value = typed.value.toDouble();
    }
    if (values.notCounted) {
        values.bottom = 0;
        values.top = 0;
        return std::nullopt;
    }
    struct Limit
    {
        const QString &text;
        int &value;
        GoodsField field;
    };
    for (const Limit &l :
         {Limit{form.bottom, values.bottom, GoodsField::Bottom}, Limit{form.top, values.top, GoodsField::Top}}) {
        const QString t = l.text.trimmed();
        const Money::Typed typed = Money::parseTyped(t, Money::TypedRule::quantity(0));
        if (!typed.ok()) {
            m_dialogs.warning(typed.refusal(QStringLiteral("“%1”不是有效的整数！").arg(t)));
            return l.field;
        }
        // Integer division drops any fractional units, e.g. a parsed value of 7·Scale + k units (k
        // < Scale) gives 7.
        l.value = int(typed.value.units() / Money::Scale);
    }
    return std::nullopt;
}

bool GoodsEditor::barcodeTaken(const QString &barcode) const
{
    // A new goods has no row yet, so any stored use of the barcode counts as a clash.
    if (m_mode == Mode::New)
        return m_dm.BarcodeExists(barcode);
    // Excluding its own bianhao lets an edited goods keep its current barcode without being
    // refused.
    return m_dm.scalar(
                   QStringLiteral("select count(*) from spinfo where tiaoxingma = :tiaoxingma and bianhao <> :bianhao"),
                   {{QStringLiteral("tiaoxingma"), barcode}, {QStringLiteral("bianhao"), m_code}})
               .toLongLong()
        > 0;
}

// Steps run in this order: name, rates, barcode pre-check, price rows, conversion, then the
// guarded write. The first failure returns with a focus field and later checks are not run.
GoodsEditor::SaveResult GoodsEditor::save(GoodsForm &form)
{
    const bool isNew = m_mode == Mode::New;
    const QString barcode = form.barcode.trimmed();
    const QString usedNew = QStringLiteral("条形码（自定义编码）已经使用,请改用其它编码!");
    const QString usedEdit = QStringLiteral("条形码（自定义编码）已经使用, 请使用其它编码!");
    // After a barcode clash, a new goods puts the focus on the name field, while an edited goods
    // puts it on the barcode field.
    const GoodsField barcodeFocus = isNew ? GoodsField::Name : GoodsField::Barcode;

    if (form.name.trimmed().isEmpty()) {
        m_dialogs.warning(QStringLiteral("产品名称不能为空"));
        return {false, GoodsField::Name};
    }
    Values values;
    // In edit mode the kind comes from m_initial, because the update does not write cptype and any
    // change typed into the form has no effect.
    values.notCounted = (isNew ? form.kind.trimmed() : m_initial.kind) == GoodsKind::notCounted();
    if (const auto field = checkRates(form, values))
        return {false, *field};

    // Writes the defaults back into the caller's form so the dialog can show the values that are
    // stored.
    auto fillLimits = [&form] {
        if (form.top.trimmed().isEmpty())
            form.top = kDefaultTop;
        if (form.bottom.trimmed().isEmpty())
            form.bottom = kDefaultBottom;
    };
    try {
        // For a new goods a barcode clash returns before the limits are filled, leaving empty
        // limit fields as typed. An edited goods gets its defaults first.
        if (isNew) {
            if (!barcode.isEmpty() && barcodeTaken(barcode)) {
                m_dialogs.warning(usedNew);
                return {false, barcodeFocus};
            }
            fillLimits();
        } else {
            fillLimits();
            if (!barcode.isEmpty() && barcodeTaken(barcode)) {
                m_dialogs.warning(usedEdit);
                return {false, barcodeFocus};
            }
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return {false, GoodsField::None};
    }
    // Runs before convert, so a price row without a price is reported even when a price or limit
    // field is also invalid.
    if (m_prices.firstRowWithoutPrice() >= 0) {
        m_dialogs.warning(QStringLiteral("价格不能为空"));
        return {false, GoodsField::Prices};
    }
    if (const auto field = convert(form, values))
        return {false, *field};

    // The refusal is only recorded inside the try. Its message is shown after the Transaction
    // object has gone out of scope, so no dialog waits while the transaction is open.
    enum class Refusal { None, BarcodeTaken, CategoryGone, GoodsGone } refusal = Refusal::None;
    QString code = m_code;
    try {
        // Checked again under the write lock, where the code is drawn: two
        // tills cannot store the same code or the same barcode.
        Transaction tx(m_dm);
        // The earlier barcode check ran outside the transaction, so a barcode stored since then is
        // caught here.
        if (!barcode.isEmpty() && barcodeTaken(barcode)) {
            refusal = Refusal::BarcodeTaken;
        } else if (isNew
                   && !m_dm.scalar(QStringLiteral("select 1 from sptype where CataID = :CataID"),
                                   {{QStringLiteral("CataID"), m_category}})
                           .isValid()) {
            refusal = Refusal::CategoryGone;
        } else {
            // The shared parameters of both statements. Each branch adds its own: the insert binds
            // the discount as CustDiscount into the Discount column, while the update binds
            // Discount.
            QVariantMap v{{QStringLiteral("mingcheng"), form.name.trimmed()},
                          {QStringLiteral("pinyin"), form.pinyin.trimmed()},
                          {QStringLiteral("xinghao"), form.model.trimmed()},
                          {QStringLiteral("guige"), form.spec.trimmed()},
                          {QStringLiteral("miaoshu"), form.description.trimmed()},
                          {QStringLiteral("jiliangdanwei"), form.unit.trimmed()},
                          {QStringLiteral("jinjia"), values.purchasePrice},
                          {QStringLiteral("cankaoshoujia"), values.referencePrice},
                          {QStringLiteral("beizhu"), form.remark.trimmed()},
                          {QStringLiteral("tiaoxingma"), barcode},
                          {QStringLiteral("bottom2"), values.bottom},
                          {QStringLiteral("top2"), values.top},
                          {QStringLiteral("PosDiscount"), values.commission}};
            if (isNew) {
                // The code drawn in forNew is replaced by one drawn inside the transaction, and
                // every row written below uses this code.
                code = m_dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("spinfo"), QStringLiteral("CP"));
                v.insert(QStringLiteral("bianhao"), code);
                v.insert(QStringLiteral("pbianhao"), m_category);
                v.insert(QStringLiteral("kucun"), 0);
                v.insert(QStringLiteral("cptype"), values.notCounted ? GoodsKind::notCounted() : GoodsKind::counted());
                v.insert(QStringLiteral("CustDiscount"), values.discount);
                m_dm.ExecuteSQL(
                    QStringLiteral("insert into spinfo (bianhao,pbianhao,mingcheng,pinyin,xinghao,guige,miaoshu,"
                                   "jiliangdanwei,jinjia,cankaoshoujia,beizhu,tiaoxingma,kucun,cptype,bottom2,top2,"
                                   " PosDiscount, Discount) values (:bianhao,:pbianhao,:mingcheng,:pinyin,:xinghao,"
                                   ":guige,:miaoshu,:jiliangdanwei,:jinjia,:cankaoshoujia,:beizhu,:tiaoxingma,:kucun,"
                                   ":cptype,:bottom2,:top2, :PosDiscount, :CustDiscount)"),
                    v);
                // Pending picture rows of a new goods are written only now, under the code just
                // drawn. Their files were copied earlier under names built from m_code.
                for (const GoodsPicture &p : std::as_const(m_pictures)) {
                    m_dm.ExecuteSQL(QStringLiteral("insert into chanpinpic (bianhao,pic) values (:bianhao,:pic)"),
                                    {{QStringLiteral("bianhao"), code}, {QStringLiteral("pic"), p.file}});
                }
            } else {
                v.insert(QStringLiteral("bianhao"), code);
                v.insert(QStringLiteral("Discount"), values.discount);
                const int changed = m_dm.ExecuteSQL(
                    QStringLiteral("update spinfo set mingcheng=:mingcheng, pinyin=:pinyin, xinghao=:xinghao,"
                                   " guige=:guige, miaoshu=:miaoshu, jiliangdanwei=:jiliangdanwei, jinjia=:jinjia,"
                                   " cankaoshoujia=:cankaoshoujia, beizhu=:beizhu, tiaoxingma=:tiaoxingma,"
                                   " bottom2=:bottom2, top2=:top2, PosDiscount=:PosDiscount, Discount=:Discount"
                                   " where bianhao=:bianhao"),
                    v);
                // No affected row means the bianhao row no longer exists, so nothing is committed
                // and the goods is reported as gone.
                if (changed == 0)
                    refusal = Refusal::GoodsGone;
            }
            // The extra prices are written inside the same transaction as the goods. On any
            // refusal tx.commit is never reached.
            if (refusal == Refusal::None) {
                m_prices.write(m_dm, code);
                tx.commit();
            }
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return {false, GoodsField::None};
    }
    switch (refusal) {
    case Refusal::BarcodeTaken:
        m_dialogs.warning(isNew ? usedNew : usedEdit);
        return {false, barcodeFocus};
    case Refusal::CategoryGone:
        m_dialogs.warning(QStringLiteral("该分类已经不存在！"));
        return {false, GoodsField::None};
    case Refusal::GoodsGone:
        m_dialogs.warning(QStringLiteral("该产品已经不存在！"));
        return {false, GoodsField::None};
    case Refusal::None:
        break;
    }
    // Later picture calls use the stored code, and m_finished stops the destructor from removing
    // the copied files, which are now referenced by stored rows.
    m_code = code;
    form.code = code;
    m_finished = true;
    m_dialogs.information(isNew ? QStringLiteral("新增成功！") : QStringLiteral("修改成功！"));
    return {true, GoodsField::None};
}

void GoodsEditor::discard()
{
    // For an existing goods leaving only marks the editor finished; its stored pictures were
    // written when they were added.
    m_finished = true;
    if (m_mode != Mode::New)
        return;
    for (const QString &file : std::as_const(m_copiedFiles))
        QFile::remove(file);
    m_copiedFiles.clear();
    m_pictures.clear();
    // Rows left under this code by an earlier interrupted session would be
    // taken over by the next goods of that code; unless a goods holds the
    // code by now, they go.
    try {
        Transaction tx(m_dm);
        const QVariantMap byCode{{QStringLiteral("bianhao"), m_code}};
        // An invalid scalar means no spinfo row holds m_code, so the picture rows under that code
        // belong to no goods.
        if (!m_dm.scalar(QStringLiteral("select 1 from spinfo where bianhao=:bianhao"), byCode).isValid())
            m_dm.ExecuteSQL(QStringLiteral("delete from chanpinpic where bianhao=:bianhao"), byCode);
        tx.commit();
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

// --- pictures ---------------------------------------------------------------

QString GoodsEditor::pictureFolder() const
{
    return m_dm.homeDir() + QStringLiteral("/chanpin");
}

void GoodsEditor::reloadStoredPictures()
{
    QList<GoodsPicture> pictures;
    // Ordered by the id column so the rows keep their insertion order. The list is replaced as a
    // whole, dropping any pending entries.
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select [编号], bianhao, pic from chanpinpic where bianhao=:bianhao"
                                                " order by [编号]"),
                                 {{QStringLiteral("bianhao"), m_code}});
    while (q.next())
        pictures.append(GoodsPicture{q.value(0), q.value(1).toString(), q.value(2).toString()});
    m_pictures = pictures;
}

void GoodsEditor::loadPictures()
{
    if (m_mode == Mode::New)
        return;
    try {
        reloadStoredPictures();
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

QString GoodsEditor::picturePath(int row) const
{
    // Empty for a row out of range, a blank file name, or a file that is not on disk.
    if (row < 0 || row >= m_pictures.size())
        return QString();
    const QString file = m_pictures.at(row).file.trimmed();
    if (file.isEmpty())
        return QString();
    const QString path = pictureFolder() + QLatin1Char('/') + file;
    return QFileInfo(path).isFile() ? path : QString();
}

QString GoodsEditor::choosePicture()
{
    const QString path =
        m_dialogs.openFileName(QStringLiteral("选择图片"), QString(),
                               {QStringLiteral("图片文件(*.bmp *.jpg *.jpeg)"), QStringLiteral("所有文件(*)")});
    // A cancelled dialog returns empty and leaves the earlier choice in m_chosen.
    if (!path.isEmpty())
        m_chosen = path;
    return path;
}

QString GoodsEditor::uniquePictureName(const QString &fileName) const
{
    // The goods code in front keeps pictures of different goods apart; a
    // counter keeps two pictures of one goods with the same name apart.
    const QFileInfo info(fileName);
    // For a source file "a.b.jpg" and code C, the stem is "C_a.b" and the suffix ".jpg". A file
    // without a suffix gets none.
    const QString stem = m_code + QLatin1Char('_') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir folder(pictureFolder());
    QString name = stem + suffix;
    // If "C_a.jpg" exists, "C_a_2.jpg" is tried, then "C_a_3.jpg", and so on until a free name is
    // found.
    for (int n = 2; folder.exists(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + suffix;
    return name;
}

bool GoodsEditor::savePicture()
{
    const QString source = m_chosen.trimmed();
    if (source.isEmpty()) {
        m_dialogs.warning(m_mode == Mode::New ? QStringLiteral("您还没有选择图片！")
                                              : QStringLiteral("请选择产品图片"));
        return false;
    }
    // An edit editor opened on an empty or unknown code has no goods to file the picture under.
    if (m_mode == Mode::Edit && m_code.isEmpty()) {
        m_dialogs.warning(QStringLiteral("没有数据"));
        return false;
    }
    const QString copyFailed = QStringLiteral("在拷贝文件时出错，请重新试一边！");
    // A folder that cannot be made and a source that is not a regular file both give the same copy
    // message.
    if (!QDir().mkpath(pictureFolder()) || !QFileInfo(source).isFile()) {
        m_dialogs.error(copyFailed);
        return false;
    }
    const QString name = uniquePictureName(QFileInfo(source).fileName());
    const QString target = pictureFolder() + QLatin1Char('/') + name;
    if (!QFile::copy(source, target)) {
        m_dialogs.error(copyFailed);
        return false;
    }
    // The row stays pending with a null id, and the copy is tracked so discard or the destructor
    // can remove it.
    if (m_mode == Mode::New) {
        m_copiedFiles.append(target);
        m_pictures.append(GoodsPicture{QVariant(), m_code, name});
    } else {
        try {
            m_dm.ExecuteSQL(QStringLiteral("insert into chanpinpic (bianhao,pic) values (:bianhao,:pic)"),
                            {{QStringLiteral("bianhao"), m_code}, {QStringLiteral("pic"), name}});
            // Reloading picks up the id the database gave the new row.
            reloadStoredPictures();
        } catch (const DbError &e) {
            // The copy is removed when its row could not be stored, so no file is left in the
            // folder without a row.
            QFile::remove(target);
            showDbError(e.message());
            return false;
        }
    }
    m_dialogs.information(QStringLiteral("产品图片保存成功！"));
    return true;
}

bool GoodsEditor::deletePicture(int row)
{
    if (m_pictures.isEmpty()) {
        m_dialogs.warning(QStringLiteral("没有图片可以删除"));
        return false;
    }
    // An out-of-range row falls back to the first picture, so a call without a valid selection
    // still deletes one picture.
    if (row < 0 || row >= m_pictures.size())
        row = 0;
    if (m_mode == Mode::New) {
        // The copy belongs to no stored row: it goes with its row.
        const QString path = pictureFolder() + QLatin1Char('/') + m_pictures.at(row).file;
        m_copiedFiles.removeAll(path);
        QFile::remove(path);
        m_pictures.removeAt(row);
        return true;
    }
    try {
        // Deletes by the row id only. The picture file stays in the folder.
        m_dm.ExecuteSQL(QStringLiteral("delete from chanpinpic where [编号]=:id"),
                        {{QStringLiteral("id"), m_pictures.at(row).id}});
        reloadStoredPictures();
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
    return true;
}

QString GoodsEditor::pictureToView(const QString &shownPath) const
{
    // Refused when the goods has no picture rows or when nothing is currently shown.
    if (m_pictures.isEmpty() || shownPath.isEmpty()) {
        m_dialogs.warning(QStringLiteral("没有可以显示的图片"));
        return QString();
    }
    return shownPath;
}

// --- extra prices -------------------------------------------------------------

void GoodsEditor::showPrices()
{
    // Rows are loaded or started only on the first call; later calls keep whatever has been edited
    // since.
    if (m_prices.isLoaded())
        return;
    try {
        if (m_mode == Mode::Edit && !m_code.isEmpty())
            m_prices.load(m_dm, m_code);
        else
            m_prices.startEmpty();
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

bool GoodsEditor::postPriceRow(int row)
{
    // An out-of-range row, including -1 for no current row, counts as accepted.
    if (row < 0 || row >= m_prices.rowCount())
        return true;
    if (!m_prices.hasPrice(row)) {
        m_dialogs.warning(QStringLiteral("价格不能为空"));
        return false;
    }
    return true;
}

int GoodsEditor::addPriceRow(int currentRow)
{
    showPrices();
    // Returns -1 without adding a row when the current row has no price.
    if (!postPriceRow(currentRow))
        return -1;
    return m_prices.addRow();
}

void GoodsEditor::deletePriceRow(int row)
{
    m_prices.deleteRow(row);
}

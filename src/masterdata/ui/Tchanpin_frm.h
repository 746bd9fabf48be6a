#pragma once

#include "masterdata/GoodsCatalog.h"

#include <QDialog>
#include <memory>
#include <optional>

class CategoryTreeMenu;
class DataGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSqlQueryModel;
class QStatusBar;
class QTimer;
class QWidget;
class TzorDBTreeView;

// "产品": the goods list with the category tree on its left. Opened from the
// main window it manages the catalogue ("产品资料管理"); opened by a document
// screen it is that screen's goods chooser ("选择产品"), which hands each
// choice to the caller's handler.
//
// A document screen opens the chooser like this:
//
//   Tchanpin_frm chooser(dm, GoodsPurpose::SupplierReturn,
//                        [&](const GoodsRecord &goods) {
//                            showGoods(goods.code, goods.descriptionLines(), goods.barcode, goods.stock);
//                            return AfterChoice::CloseChooser;
//                        }, this);
//   chooser.exec();
//
// or, when one choice closes it, `Tchanpin_frm::chooseGoods(dm, purpose, this)`.
class Tchanpin_frm : public QDialog
{
    Q_OBJECT

public:
    // The catalogue manager of the function "产品资料".
    Tchanpin_frm(TDM_frm &dm, QWidget *parent = nullptr);
    // The goods chooser of a document screen. `onChosen` gets every goods
    // the user picks that the purpose accepts, and says whether the chooser
    // closes.
    Tchanpin_frm(TDM_frm &dm, GoodsPurpose purpose, GoodsChosenHandler onChosen, QWidget *parent = nullptr);
    ~Tchanpin_frm() override;

    // Opens the chooser modally; the goods picked, or nullopt when the user
    // closed it without a choice.
    static std::optional<GoodsRecord> chooseGoods(TDM_frm &dm, GoodsPurpose purpose, QWidget *parent = nullptr);

    GoodsCatalog &catalog() { return m_catalog; }
    bool isChooser() const { return m_catalog.purpose() != GoodsPurpose::Catalogue; }

    // --- the user's actions ------------------------------------------------------
    void addGoods();
    void editGoods();
    void deleteGoods();
    void printList();
    void exportList();
    // A double-click on a row or "选定".
    void chooseCurrent();
    void showSalesHistory();
    void showPurchaseHistory();
    void changeCategory();
    void searchBarcode();
    void searchKeyword();

    // --- for tests and screenshots ---------------------------------------------------
    TzorDBTreeView *tree() const { return m_tree; }
    DataGrid *grid() const { return m_grid; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QLineEdit *keywordEdit() const { return m_keyword; }
    QWidget *toolBar() const { return m_toolBar; }
    QWidget *treeTitle() const { return m_treeTitle; }
    QLabel *header() const { return m_header; }
    QString statusText() const;
    QMenu *gridMenu() const { return m_gridMenu; }
    int currentRow() const;
    void setCurrentRow(int row);
    // Titles of the shown columns, in order.
    QStringList shownTitles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void build();
    void openTree();
    void listChanged();
    void refreshKeeping(const QString &code);
    void prepareSearchWhenIdle();

    GoodsCatalog m_catalog;
    GoodsChosenHandler m_onChosen;
    std::unique_ptr<QSqlQueryModel> m_treeRows;
    QLabel *m_header = nullptr;
    QWidget *m_toolBar = nullptr;
    QWidget *m_treeTitle = nullptr;
    TzorDBTreeView *m_tree = nullptr;
    CategoryTreeMenu *m_treeMenu = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLineEdit *m_keyword = nullptr;
    DataGrid *m_grid = nullptr;
    QMenu *m_gridMenu = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_statusText = nullptr;
    QTimer *m_idleWork = nullptr;
};

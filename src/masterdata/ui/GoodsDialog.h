#pragma once

#include "masterdata/GoodsEditor.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The layout both goods dialogs share: three tabs (basic data, pictures,
// extra prices), "保存" and "放弃", and the limits hint in the status bar.
// What happens on every button is GoodsEditor's.
class GoodsDialog : public QDialog
{
    Q_OBJECT

public:
    ~GoodsDialog() override;

    // False when the goods could not be read (the failure was shown); the
    // dialog should not be opened then.
    bool isReady() const { return m_editor != nullptr; }
    GoodsEditor *editor() const { return m_editor.get(); }
    QString code() const;

    // The form as the fields hold it.
    GoodsForm form() const;
    QWidget *fieldWidget(GoodsField field) const;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pinyinEdit() const { return m_pinyin; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QLineEdit *topEdit() const { return m_top; }
    QLineEdit *bottomEdit() const { return m_bottom; }
    QComboBox *kindBox() const { return m_kind; }
    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *saveButton() const { return m_save; }
    QTableView *priceView() const { return m_priceView; }
    QTableView *pictureView() const { return m_pictureView; }
    QLabel *pictureBox() const { return m_picture; }
    QString shownPicture() const { return m_shownPicture; }

    void save();
    void reject() override;

    // Picture tab actions.
    void addPicture();
    void savePicture();
    void deletePicture();
    void viewPicture();

    // Price tab actions.
    void addPriceRow();
    void deletePriceRow();
    void postPriceRow();

protected:
    GoodsDialog(TDM_frm &dm, Dialogs &dialogs, GoodsEditor::Mode mode, const QString &codeOrCategory, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout(GoodsEditor::Mode mode);
    void fill(const GoodsForm &form);
    void focusField(GoodsField field);
    void showPicture(const QString &path);
    void reloadPictureRows();
    void tabChanged(int index);

    std::unique_ptr<GoodsEditor> m_editor;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_pinyin = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_model = nullptr;
    QLineEdit *m_top = nullptr;
    QLineEdit *m_spec = nullptr;
    QLineEdit *m_bottom = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_unit = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_commission = nullptr;
    QLineEdit *m_purchasePrice = nullptr;
    QLineEdit *m_referencePrice = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_picture = nullptr;
    QString m_shownPicture;
    QTableView *m_pictureView = nullptr;
    QStandardItemModel *m_pictureRows = nullptr;
    QTableView *m_priceView = nullptr;
    bool m_limitsLocked = false;
    bool m_picturesLoaded = false;
};

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The navigation surface of the main window: the seven function groups,
// each a card of buttons. A button reports exactly its command's name.
// Keyboard: Tab walks the buttons group by group, the arrow keys move to the
// nearest button in their direction, Enter or Space opens the function.
class NavigationPanel : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationPanel(const QString &productName, QWidget *parent = nullptr);

    // The user and company shown in the banner.
    void setSession(const QString &userName, const QString &role, const QString &companyName);

    QList<QPushButton *> commandButtons() const { return m_buttons; }

Q_SIGNALS:
    void commandTriggered(const QString &commandName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The button an arrow key moves to from `from`, or null at the edge.
    QPushButton *neighbour(const QPushButton *from, int key) const;

    QLabel *m_company = nullptr;
    QLabel *m_user = nullptr;
    QList<QPushButton *> m_buttons;
};

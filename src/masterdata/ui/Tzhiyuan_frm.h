#pragma once

#include "masterdata/StaffRecords.h"
#include "masterdata/ui/PartyListScreen.h"

#include <optional>

class QAction;

// "职员": the staff list. Opened by the function "职员资料" it manages the
// register ("职员资料管理", maximised, with its tool bar; a double-click
// edits). Opened by a screen that needs a handling staff member it is the
// staff picker ("选择职员": no tool bar, normal size; a double-click or
// "选定" hands the row back and closes).
//
// A document or money screen asks:
//
//   if (const auto s = Tzhiyuan_frm::chooseStaff(dm, this)) {
//       m_staffCode = s->code;
//       m_staffName->setText(s->name);
//   }
class Tzhiyuan_frm : public PartyListScreen
{
    Q_OBJECT

public:
    enum class Mode { Manage, Pick };

    Tzhiyuan_frm(TDM_frm &dm, Mode mode = Mode::Manage, QWidget *parent = nullptr);
    ~Tzhiyuan_frm() override;

    // The picker, modal: the staff member chosen, or nullopt when it was
    // closed without a choice.
    static std::optional<ChosenParty> chooseStaff(TDM_frm &dm, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    const std::optional<ChosenParty> &chosen() const { return m_chosen; }

    // --- the user's actions ---------------------------------------------------
    void addStaff();
    void editStaff();
    void deleteStaff();
    void printList();
    void exportList();
    // "选定" in the picker.
    void chooseCurrent();

protected:
    const PartyRecords &records() const override { return m_staff; }
    void rowActivated() override;

private:
    StaffRecords m_staff;
    Mode m_mode;
    std::optional<ChosenParty> m_chosen;
};

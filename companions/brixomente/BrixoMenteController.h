#pragma once
// What the association tool does, without its window: it reads its one
// switch, then sets the part files' associations with BrixoW or removes them,
// telling each step on the status line, and closes. An association that
// belongs to another program is never changed.
#include <QString>
#include <QStringList>

#include <functional>

// What the controller asks of its window.
class TBrixoMenteView {
public:
    virtual ~TBrixoMenteView() = default;
    virtual void SetStatus(const QString &text) = 0;
    // Shows the status at once, before the work blocks the window.
    virtual void Repaint() = 0;
    virtual void EnableClose() = 0;
    // Closes the window, which ends the program.
    virtual void CloseForm() = 0;
};

struct TBrixoMenteContext {
    // The folder of BrixoMente, where BrixoW stands beside it.
    QString ProgramFolder;
    // The waits between the steps; none: WaitWithMessages.
    std::function<void(int milliseconds)> Wait;
};

class TBrixoMenteController {
public:
    TBrixoMenteController(TBrixoMenteContext context, TBrixoMenteView &view);

    // The command line, program first. False: no known switch, and the
    // program ends at once.
    bool FormCreate(const QStringList &arguments);
    // The work, once.
    void FormActivate();

    // Associates the extension with BrixoW only when it has no association.
    void RegisterExtension(const QString &Extension, const QString &ProgId, const QString &Description);
    // Removes BrixoW's association of the extension; false when nothing could
    // be changed.
    bool RemoveAssociation(const QString &Extension, const QString &ProgId);
    // Whether the extension opens our BrixoW (its path compared whole).
    bool IsOurs(const QString &Extension) const;
    QString ProgramPath() const;

    QString Command;
    bool Done = false;
    bool Working = false;

private:
    void wait(int milliseconds);
    void removeOne(const QString &Extension, const QString &ProgId);
    void finish();

    TBrixoMenteContext ctx_;
    TBrixoMenteView &view_;
};

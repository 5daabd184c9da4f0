#pragma once
// A check box that carries the option text it adds to the sshfs command line
// while it is ticked, for example "-o reconnect ".

#include <QCheckBox>

class OptionCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit OptionCheckBox(QWidget* parent = nullptr);
    OptionCheckBox(const QString& caption, QWidget* parent = nullptr);

    // The option text when the box is ticked, else the empty text.
    QString GetOptionStr() const;
    // Stores the option text as given.
    void SetOptionStr(const QString& text);

private:
    QString mOptionText;
};

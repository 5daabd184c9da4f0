/*
 * Keeps two checkable buttons, Basic and Expert, acting as a pair of radio buttons, and switches
 * the main window's panels when the user picks the one that is off. The opening handlers put Basic
 * on and Expert off. Event_Opening then gathers the buttons into mBtnList, which ActAsRdioControl
 * walks to turn the given button on and the rest off. A press on the button not yet on runs a
 * swipe: the buttons change first, then, if a main window exists, one panel fades in and the other
 * fades out.
 */
#include "panels/Container_BevelBtn.h"

#include "core/TextStrings.h"
#include "panels/Container_Panel.h"
#include "panels/ControlFonts.h"
#include "panels/MainWindowServices.h"

#include <QStyleOptionButton>
#include <QStylePainter>

BevelButton::BevelButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setAutoDefault(false);
    setDefault(false);
}

void BevelButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (IsOn()) {
        // Raised, not sunken: the style's checked look barely differs from
        // the plain one in a dark palette.
        option.state &= ~QStyle::State_On;
        // The on button is painted with the highlight colour as its face and the highlighted-text
        // colour as its caption.
        option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Highlight));
        option.palette.setColor(QPalette::ButtonText,
                                option.palette.color(QPalette::HighlightedText));
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

Container_BevelBtn::Container_BevelBtn(QWidget* parent) : ContainerControl(parent)
{
    setFixedSize(Width, Height);
    setFocusPolicy(Qt::NoFocus);

    const QFont font = ControlFonts::Named(ControlFonts::SourceHanCode);

    // The second argument is the opening handler; the empty third one means no closing work.
    mExpeart = AddControl(new BevelButton(this), [this] { BevelButton_Expeart_Opening(); }, {});
    mExpeart->setObjectName(QStringLiteral("BevelButton_Expeart"));
    // Basic sits at x 1 and Expert at x 101, each 100 wide, so the two touch side by side in the
    // 22-high strip.
    mExpeart->setGeometry(101, 1, 100, 22);
    mExpeart->setText(Strings::Btn_Expeart());
    mExpeart->setFont(font);
    connect(mExpeart, &QPushButton::clicked, this, [this] { BevelButton_Expeart_Pressed(); });

    mBasic = AddControl(new BevelButton(this), [this] { BevelButton_Basic_Opening(); }, {});
    mBasic->setObjectName(QStringLiteral("BevelButton_Basic"));
    mBasic->setGeometry(1, 1, 100, 22);
    mBasic->setText(Strings::Btn_Basic());
    mBasic->setFont(font);
    connect(mBasic, &QPushButton::clicked, this, [this] { BevelButton_Basic_Pressed(); });

    setTabOrder(mExpeart, mBasic);
    ControlFonts::FitTexts(this);
}

bool Container_BevelBtn::IsBasicPanel() const
{
    return mBasic->IsOn();
}

void Container_BevelBtn::SwipeToExpeart()
{
    ActAsRdioControl(mExpeart);
    MainWindowServices* main = MainWindowServices::Current();
    // Without a main window the buttons still change over, but no panel moves.
    if (!main)
        return;
    if (Container_Panel* expert = main->Container_ExpeartPanel1())
        expert->FadeIn();
    if (Container_Panel* basic = main->Container_BasicPanel1())
        basic->FadeOut();
}

void Container_BevelBtn::SwipeToBasic()
{
    ActAsRdioControl(mBasic);
    MainWindowServices* main = MainWindowServices::Current();
    if (!main)
        return;
    if (Container_Panel* basic = main->Container_BasicPanel1())
        basic->FadeIn();
    if (Container_Panel* expert = main->Container_ExpeartPanel1())
        expert->FadeOut();
}

void Container_BevelBtn::ActAsRdioControl(BevelButton* button)
{
    // Each listed button is set on only if it is the given one. Until Event_Opening has filled
    // mBtnList, the loop does nothing.
    for (BevelButton* b : std::as_const(mBtnList))
        b->SetOn(b == button);
}

void Container_BevelBtn::BevelButton_Expeart_Pressed()
{
    // Already on: its panel is in view or sliding in.
    if (mExpeart->IsOn())
        return;
    SwipeToExpeart();
}

void Container_BevelBtn::BevelButton_Expeart_Opening()
{
    mExpeart->SetOn(false);
}

void Container_BevelBtn::BevelButton_Basic_Pressed()
{
    // Pressing Basic while it is on likewise changes nothing.
    if (mBasic->IsOn())
        return;
    SwipeToBasic();
}

void Container_BevelBtn::BevelButton_Basic_Opening()
{
    mBasic->SetOn(true);
}

void Container_BevelBtn::Event_Opening()
{
    // Appends every BevelButton among the registered controls and skips all other kinds.
    for (QObject* c : Controls())
        if (auto* b = qobject_cast<BevelButton*>(c))
            mBtnList << b;
}

/*
 * Finds the letters marked by "&" in a window's captions and changes repeated ones so that no two
 * controls share a key. Reading and rewriting both go through captioned(), which hides whether a
 * control keeps its caption as a text or a title.
 */
#include "forms/access_keys.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QWidget>

#include <functional>

namespace {

// The position of the letter after the caption's single "&", or -1.
qsizetype key_position(const QString& caption)
{
    // "&&" stands for a plain ampersand and is skipped as a pair: "A && &B" gives 6, the position
    // of B.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return i + 1;
            ++i;
        }
    return -1;
}

// The caption of a control that carries an access key, through which it can be read and set.
struct Captioned {
    // Both functions hold a bare pointer to the control, so they may be called only while it
    // exists.
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

QList<Captioned> captioned(const QWidget* window)
{
    QList<Captioned> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo() also works before the window is shown. Controls of a separate child window
        // are left out, as their keys do not compete here.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            found.append({[button] { return button->text(); }, [button](const QString& t) { button->setText(t); }});
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            found.append({[box] { return box->title(); }, [box](const QString& t) { box->setTitle(t); }});
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            found.append({[label] { return label->text(); }, [label](const QString& t) { label->setText(t); }});
    }
    return found;
}

} // namespace

QChar AccessKey(const QString& caption)
{
    const qsizetype at = key_position(caption);
    return at < 0 ? QChar() : caption[at].toLower();
}

QList<QChar> AccessKeys(const QWidget* window)
{
    QList<QChar> keys;
    for (const Captioned& c : captioned(window))
        if (const QChar key = AccessKey(c.get()); !key.isNull())
            keys.append(key);
    return keys;
}

void MakeAccessKeysUnique(QWidget* window)
{
    const QList<Captioned> controls = captioned(window);
    QSet<QChar> taken;
    // Collected from all controls first, so that a replacement never takes a key a later control
    // already has.
    for (const Captioned& c : controls)
        taken.insert(AccessKey(c.get()));
    QSet<QChar> kept;
    for (const Captioned& c : controls) {
        QString caption = c.get();
        const qsizetype at = key_position(caption);
        if (at < 0)
            continue;
        // The first control with a key keeps it; only later ones change.
        if (!kept.contains(caption[at].toLower())) {
            kept.insert(caption[at].toLower());
            continue;
        }
        caption.remove(at - 1, 1);
        qsizetype free = -1;
        // After "&Save", "&Send" becomes "S&end", since s is taken and e is free. A letter right
        // after an ampersand is passed over, because another "&" there would form a pair.
        for (qsizetype i = 0; i < caption.size() && free < 0; ++i)
            if (caption[i].isLetterOrNumber() && !taken.contains(caption[i].toLower())
                && (i == 0 || caption[i - 1] != '&'))
                free = i;
        if (free >= 0) {
            caption.insert(free, '&');
            taken.insert(caption[free + 1].toLower());
            kept.insert(caption[free + 1].toLower());
        }
        // With no free letter the caption is set without its "&", so the control loses its key
        // rather than sharing one.
        c.set(caption);
    }
}

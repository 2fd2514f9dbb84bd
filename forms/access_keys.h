#pragma once

#include <QChar>
#include <QList>

class QWidget;

// The access key of a caption ("&" before it), lower case; null when it has none.
QChar AccessKey(const QString& caption);

// The access keys of the controls a person can reach with them in a window: buttons, group boxes
// and labels that lead to a control, shown and in their order in the window.
QList<QChar> AccessKeys(const QWidget* window);

// Gives each control whose access key an earlier control in the window already has another
// letter of its caption that no control there has, or none when no letter is left.
void MakeAccessKeysUnique(QWidget* window);

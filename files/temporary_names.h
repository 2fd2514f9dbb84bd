#pragma once

#include <QByteArray>

// The names of a file's temporary copies beside it: "mapa.bmp" gives "mapa.bmp.k3x9q2.tmp", cut
// short where the folder would refuse a longer name, so that every name it takes can be saved.
class TTemporaryNames {
public:
    explicit TTemporaryNames(const QByteArray& target);

    // A new name with random letters.
    QByteArray Next() const;
    // Removes the files of these names that a killed save left: regular files of the user's own
    // that nobody holds locked. Another program's or another user's files stay.
    void RemoveLeftovers() const;

private:
    bool ours(const QByteArray& name) const;

    QByteArray folder_;
    QByteArray start_;
};

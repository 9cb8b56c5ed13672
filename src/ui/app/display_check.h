#pragma once
#include <memory>

#include <QApplication>

namespace bodro {

// Makes the application object. Without a usable display Qt ends the process with abort() while
// it is made; this says in one line what is missing and exits with status 1 instead. Qt's own
// messages until then are held back and printed once the application exists.
std::unique_ptr<QApplication> open_application(int& argc, char** argv);

}  // namespace bodro

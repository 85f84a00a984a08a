#pragma once
// The vocabulary of the assistant: what a page tells its handlers, how a page or an
// assistant ends, and where an input goes in the report.

namespace palvetta {

enum TWzAction { nvaFormCreate, nvaFormShow, nvaFormClose, nvaItemEvent };
enum TWzModalResult { nvmInvalid, nvmOk, nvmSkip, nvmCancel };
enum TOutputType { otHeader, otOwnSection };

}  // namespace palvetta

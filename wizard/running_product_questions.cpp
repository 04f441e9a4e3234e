/*
 * Both questions are asked only when the product's marked window exists; without it they return
 * false at once. A yes acts on the product and returns false, so the caller goes on. A no returns
 * true after sending -100 to the subscribers.
 */
#include "wizard/running_product_questions.h"

#include <windows.h>

#include "engine/install_manifest.h"
#include "engine/running_product.h"
#include "engine/usage_report.h"
#include "skin/subscribers.h"
#include "wizard/message_dialog.h"

bool AskToCloseRunningProduct() {
    const HWND product = FindMarkedWindow(PRODUCT_WINDOW_MARK);
    if (product == nullptr) return false;
    if (AskQuestion(Product.TextCloseRunning)) {
        PostMessageW(product, WM_CLOSE, 1, 0);
        const HWND child = FindMarkedChildWindow(PRODUCT_WINDOW_MARK, PRODUCT_CHILD_WINDOW_MARK);
        if (child != nullptr) PostMessageW(child, WM_CLOSE, 1, 0);
        // False without waiting, so the posted close requests may not have taken effect yet.
        return false;
    }
    ReportUsageEvent("Ver", Manifest.CancelInstallEvent);
    BroadcastToSubscribers(-100);
    return true;
}

bool AskToTerminateRunningProduct() {
    if (FindMarkedWindow(PRODUCT_WINDOW_MARK) == nullptr) return false;
    if (AskQuestion(Product.TextCloseRunning)) {
        // Looked up again after the question: the window the user was asked
        // about may have gone meanwhile.
        TerminateWindowOwner(FindMarkedWindow(PRODUCT_WINDOW_MARK), Product.Program);
        return false;
    }
    BroadcastToSubscribers(-100);
    return true;
}

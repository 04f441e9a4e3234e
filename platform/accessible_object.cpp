/*
 * Answers WM_GETOBJECT with an IAccessible that sits in front of the system's standard object for
 * the window. The two oleacc entry points are looked up on first use and kept in globals.
 * AnswerAccessibleObject builds one WindowAccessible per request on the process heap and hands it
 * to LresultFromObject. Each answered property first asks the describe callback for the window's
 * facts through Describe, and falls back to the standard object when there are none. The object
 * owns one reference to the standard object and drops it when its own count reaches zero.
 */
#include "platform/accessible_object.h"

#include <oleacc.h>

#include <new>

#include "platform/system_library.h"

namespace {

using CreateStdFn = decltype(&CreateStdAccessibleObject);
using LresultFn = decltype(&LresultFromObject);

// Loaded once per process; every thread stores the same values.
CreateStdFn g_createStd = nullptr;
LresultFn g_lresult = nullptr;

bool LoadOleacc() {
    // Once both pointers are set, later requests skip the load. A library that loads but lacks
    // either export returns false now and is tried again on the next request.
    if (g_createStd != nullptr && g_lresult != nullptr) return true;
    const HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");  // kept to the end of the process
    if (oleacc == nullptr) return false;
    g_createStd = SystemExport<CreateStdFn>(oleacc, "CreateStdAccessibleObject");
    g_lresult = SystemExport<LresultFn>(oleacc, "LresultFromObject");
    return g_createStd != nullptr && g_lresult != nullptr;
}

// Only the variant VT_I4 with CHILDID_SELF names the window itself; any child id, or any other
// variant type, is left to the standard object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// A string answer from the window's facts: S_OK with a new BSTR (the caller
// frees it), E_OUTOFMEMORY when none could be had.
HRESULT Answer(const wchar_t* text, BSTR* out) {
    *out = SysAllocString(text);
    // SysAllocString gives null when it cannot allocate; the caller then gets E_OUTOFMEMORY with
    // *out null rather than the standard object's answer.
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

class WindowAccessible final : public IAccessible {
public:
    WindowAccessible(HWND window, IAccessible* standard, DescribeWindow describe)
        : window_(window), standard_(standard), describe_(describe) {}

    // IUnknown. The object is its own identity: it hands out only the
    // interfaces it implements.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // IID_IUnknown and IID_IDispatch give the same IAccessible pointer, so every query returns
        // one identity; the AddRef is the reference the caller now holds.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // At zero the destructor is private and is run by hand, because the object was built with
        // placement new on HeapAlloc memory in AnswerAccessibleObject; HeapFree must follow it,
        // and delete must not be used.
        if (left == 0) {
            standard_->Release();
            // The installer has no C++ heap of its own: the process heap.
            this->~WindowAccessible();
            HeapFree(GetProcessHeap(), 0, this);
        }
        return left;
    }

    // IDispatch: MSAA clients call the interface directly; no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // The answers from the window's facts.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        AccessibleFacts facts;
        if (Describe(child, facts) && facts.name != nullptr) return Answer(facts.name, name);
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        AccessibleFacts facts;
        // An empty value (value[0] == 0) means the window has none of its own, so the standard
        // object's value is returned.
        if (Describe(child, facts) && facts.value[0] != 0) return Answer(facts.value, value);
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        AccessibleFacts facts;
        // A role of 0 marks no role of its own, so the window keeps the standard object's role.
        if (!Describe(child, facts) || facts.role == 0) return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = facts.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The standard state is asked first and kept as a base. If that call fails, bits start at
        // 0, so a window whose facts give STATE_SYSTEM_CHECKED and focusable gets CHECKED |
        // FOCUSABLE and S_OK.
        const HRESULT standard = standard_->get_accState(child, state);
        AccessibleFacts facts;
        if (!Describe(child, facts)) return standard;
        LONG bits = SUCCEEDED(standard) && state->vt == VT_I4 ? state->lVal : 0;
        bits |= facts.state;
        if (facts.focusable) {
            bits |= STATE_SYSTEM_FOCUSABLE;
            // FOCUSED is set only when window_ itself has the focus, not one of its children.
            if (GetFocus() == window_) bits |= STATE_SYSTEM_FOCUSED;
        }
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        AccessibleFacts facts;
        if (Describe(child, facts) && facts.action != nullptr) return Answer(facts.action, action);
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        AccessibleFacts facts;
        // With no facts or no named action, the press is left to the standard object, so only
        // windows that name an action get the posted message.
        if (!Describe(child, facts) || facts.action == nullptr) return standard_->accDoDefaultAction(child);
        // Posted: the press runs in the window's own turn, as a click does.
        return PostMessageW(window_, kDefaultActionMessage, 0, 0) ? S_OK : E_FAIL;
    }

    // Everything else is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return standard_->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return standard_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return standard_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return standard_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return standard_->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        return standard_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        return standard_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~WindowAccessible() = default;

    // The facts of the window itself (not of a child the standard object
    // lists), while the window is there.
    bool Describe(const VARIANT& child, AccessibleFacts& facts) const {
        // IsSelf is tested first, and IsWindow before describe_, so the callback is never asked
        // about a child or about a window that is gone.
        return IsSelf(child) && IsWindow(window_) && describe_(window_, facts);
    }

    // Starts at 1: the reference of the creator, which AnswerAccessibleObject drops after
    // LresultFromObject.
    LONG references_ = 1;
    HWND window_;
    IAccessible* standard_;  // owned: one reference
    DescribeWindow describe_;
};

}  // namespace

bool AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, DescribeWindow describe, LRESULT& result) {
    // Only the low 32 bits of lParam are compared, as the object id is a LONG; any other object id
    // returns false and is left to the window's default handling.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !LoadOleacc()) return false;
    IAccessible* standard = nullptr;
    if (FAILED(g_createStd(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return false;
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(WindowAccessible));
    if (memory == nullptr) {
        standard->Release();
        return false;
    }
    // The new object takes over the standard object's reference from here on; its Release frees
    // both.
    WindowAccessible* object = new (memory) WindowAccessible(window, standard, describe);
    // LresultFromObject takes its own reference (or none when it fails).
    result = g_lresult(__uuidof(IAccessible), wParam, object);
    // Drops the creator's reference, leaving only LresultFromObject's. If that call failed and
    // took none, this frees the object and the standard object at once; true is still returned
    // with result set to what LresultFromObject returned.
    object->Release();
    return true;
}

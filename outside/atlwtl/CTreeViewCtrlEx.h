// The common-controls tree view, with items as objects (CTreeItem) that know their tree.
// CTreeViewCtrlExImpl takes over a tree view of a dialog (SubclassWindow) or creates one.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "outside/atlwtl/CWindow.h"
#include "outside/atlwtl/CWindowImpl.h"

namespace WTL {

// Items point to their tree and the tree returns items, so one of the two templates has to be
// declared ahead of the other.
template <class TBase>
class CTreeViewCtrlExT;

// Pairs an item handle with the tree it belongs to and forwards each operation there. It owns
// neither, so copying an item is cheap and dropping one leaves the tree unchanged. After Delete
// the stored handle is stale and must not be used again.
template <class TBase>
class CTreeItemT {
public:
    HTREEITEM m_hTreeItem;
    // The address of the tree object, not its window handle: that object must stay in place and
    // outlive its items. A default-constructed item has no tree, so the forwarding methods may not
    // be called on it.
    CTreeViewCtrlExT<TBase>* m_pTreeView;

    CTreeItemT(HTREEITEM hTreeItem = NULL, CTreeViewCtrlExT<TBase>* pTreeView = NULL)
        : m_hTreeItem(hTreeItem), m_pTreeView(pTreeView)
    {
    }
    // Lets an item be passed wherever a handle is expected, for example as hParent of InsertItem.
    operator HTREEITEM() const { return m_hTreeItem; }
    // Tests the handle only. A lookup that finds nothing still returns an item with its tree set,
    // so this is the check that ends a walk over siblings.
    bool IsNull() const { return m_hTreeItem == NULL; }

    BOOL GetText(LPTSTR lpstrText, int nLen) const { return m_pTreeView->GetItemText(m_hTreeItem, lpstrText, nLen); }
    BOOL SetText(LPCTSTR lpszItem) { return m_pTreeView->SetItemText(m_hTreeItem, lpszItem); }
    DWORD_PTR GetData() const { return m_pTreeView->GetItemData(m_hTreeItem); }
    BOOL SetData(DWORD_PTR dwData) { return m_pTreeView->SetItemData(m_hTreeItem, dwData); }
    BOOL HasChildren() const { return m_pTreeView->ItemHasChildren(m_hTreeItem); }
    CTreeItemT GetChild() const { return m_pTreeView->GetChildItem(m_hTreeItem); }
    CTreeItemT GetNextSibling() const { return m_pTreeView->GetNextSiblingItem(m_hTreeItem); }
    CTreeItemT GetParent() const { return m_pTreeView->GetParentItem(m_hTreeItem); }
    // Adds a child at the end.
    CTreeItemT AddTail(LPCTSTR lpstrText, int nImage = -1)
    {
        // The same image serves the normal and the selected state; the default of -1 sets neither.
        return m_pTreeView->InsertItem(lpstrText, nImage, nImage, m_hTreeItem, TVI_LAST);
    }
    BOOL Select() { return m_pTreeView->SelectItem(m_hTreeItem); }
    BOOL Expand(UINT nCode = TVE_EXPAND) { return m_pTreeView->Expand(m_hTreeItem, nCode); }
    BOOL Delete() { return m_pTreeView->DeleteItem(m_hTreeItem); }
};

template <class TBase>
class CTreeViewCtrlExT : public TBase {
public:
    typedef CTreeItemT<TBase> CItem;

    CTreeViewCtrlExT(HWND hWnd = NULL) : TBase(hWnd) {}
    CTreeViewCtrlExT& operator=(HWND hWnd)
    {
        this->m_hWnd = hWnd;
        return *this;
    }

    static LPCTSTR GetWndClassName() { return WC_TREEVIEW; }

    HWND Create(HWND hWndParent, ATL::_U_RECT rect = NULL, LPCTSTR szWindowName = NULL, DWORD dwStyle = 0,
                DWORD dwExStyle = 0, ATL::_U_MENUorID MenuOrID = 0U, LPVOID lpCreateParam = NULL)
    {
        return TBase::Create(GetWndClassName(), hWndParent, rect, szWindowName, dwStyle, dwExStyle, MenuOrID,
                             lpCreateParam);
    }

    UINT GetCount() const { return static_cast<UINT>(this->SendMessage(TVM_GETCOUNT)); }

    // If the control refuses the insertion, the returned item has a null handle, so check IsNull
    // before using it.
    CItem InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
    {
        return CItem(
            reinterpret_cast<HTREEITEM>(this->SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(lpInsertStruct))),
            this);
    }
    CItem InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
    {
        return InsertItem(lpszItem, -1, -1, hParent, hInsertAfter);
    }
    CItem InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter)
    {
        TVINSERTSTRUCT tvis = {};
        tvis.hParent = hParent;
        tvis.hInsertAfter = hInsertAfter;
        tvis.item.mask = TVIF_TEXT;
        // Without the mask bits the control ignores the image fields, so the zeros in tvis are not
        // taken for image 0. nSelectedImage has no effect when nImage is -1.
        if (nImage != -1) {
            tvis.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            tvis.item.iImage = nImage;
            tvis.item.iSelectedImage = nSelectedImage;
        }
        tvis.item.pszText = const_cast<LPTSTR>(lpszItem);
        return InsertItem(&tvis);
    }
    BOOL DeleteItem(HTREEITEM hItem)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
    }
    // Deleting TVI_ROOT makes the control remove every item.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }

    CItem GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        // The lookup leaves the tree unchanged, but the item it returns can modify it, so the
        // const has to be cast away here. All the lookups below go through this method.
        return CItem(
            reinterpret_cast<HTREEITEM>(this->SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem))),
            const_cast<CTreeViewCtrlExT*>(this));
    }
    CItem GetRootItem() const { return GetNextItem(NULL, TVGN_ROOT); }
    CItem GetSelectedItem() const { return GetNextItem(NULL, TVGN_CARET); }
    CItem GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    CItem GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    CItem GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    // Looks for a child that is really in the tree. An item that merely shows an expand button,
    // with its children not yet inserted, counts as having none.
    BOOL ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem).m_hTreeItem != NULL; }

    // A null hItem clears the selection.
    BOOL SelectItem(HTREEITEM hItem)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem)));
    }
    BOOL Expand(HTREEITEM hItem, UINT nCode = TVE_EXPAND)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
    }

    // The caller sets hItem and mask beforehand; the mask decides which fields the control fills
    // in.
    BOOL GetItem(LPTVITEM pItem) const
    {
        return static_cast<BOOL>(this->SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    BOOL SetItem(LPTVITEM pItem)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    // nLen is the size of the buffer in characters, including the terminator.
    BOOL GetItemText(HTREEITEM hItem, LPTSTR lpstrText, int nLen) const
    {
        TVITEM item = {};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.pszText = lpstrText;
        item.cchTextMax = nLen;
        return GetItem(&item);
    }
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
    {
        TVITEM item = {};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        // TVITEM uses one non-const pointer for reading and writing text; when setting, the
        // control only reads through it.
        item.pszText = const_cast<LPTSTR>(lpszItem);
        return SetItem(&item);
    }
    DWORD_PTR GetItemData(HTREEITEM hItem) const
    {
        TVITEM item = {};
        item.hItem = hItem;
        item.mask = TVIF_PARAM;
        // The result is 0 both when the lookup fails and when 0 was stored, so callers cannot tell
        // these cases apart.
        return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
    }
    // The tree stores the bare value. If it is a pointer, what it points to is not freed with the
    // item and remains the caller's to release.
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
    {
        TVITEM item = {};
        item.hItem = hItem;
        item.mask = TVIF_PARAM;
        item.lParam = static_cast<LPARAM>(dwData);
        return SetItem(&item);
    }
};

typedef CTreeViewCtrlExT<ATL::CWindow> CTreeViewCtrlEx;
// The same type as CTreeViewCtrlEx::CItem, so results of the tree's lookups can be kept in it
// directly.
typedef CTreeItemT<ATL::CWindow> CTreeItem;

// A tree view window of our own: subclass a dialog's tree view with SubclassWindow, or Create one
// (in a superclass of the system tree view).
class CTreeViewCtrlExImpl : public ATL::CWindowImpl<CTreeViewCtrlExImpl, CTreeViewCtrlEx> {
public:
    // The map is empty, so messages go on to the tree view's own window procedure; handlers for
    // this control would be added here.
    BEGIN_MSG_MAP(CTreeViewCtrlExImpl)
    END_MSG_MAP()
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
